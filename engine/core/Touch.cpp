/*
 * Keeps the current, previous and start position of one touch; the first setTouchInfo makes all
 * three equal, so getDelta is zero until the second call.
 */
#include "engine/core/Touch.h"

namespace eng {

Touch* Touch::create(int id)
{
    return createAutoreleased<Touch>(id);
}

bool Touch::init(int id)
{
    m_id = id;
    return true;
}

void Touch::setTouchInfo(Vec2 pointInView, Vec2 point)
{
    if (!m_started) {
        m_started = true;
        m_startPoint = m_previousPoint = point;
        m_previousViewPoint = pointInView;
    } else {
        m_previousPoint = m_point;
        m_previousViewPoint = m_viewPoint;
    }
    m_point = point;
    m_viewPoint = pointInView;
}

} // namespace eng
