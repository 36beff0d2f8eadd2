/*
 * Small helpers the menu screens share: screen measurements from the director, text filling,
 * shadowed labels and picture scaling. They keep no state of their own, so each call reads the
 * current values.
 */
#include "game/screens/CMOXMenuScreens.h"

#include "engine/core/Director.h"
#include "game/app/CMOXTextProvider.h"
#include "game/progression/CMOXGameManager.h"

#include <iterator>

namespace CMOXMenuScreens {

eng::Size win()
{
    return eng::Director::getInstance()->getWinSize();
}

eng::Vec2 visibleOrigin()
{
    return eng::Director::getInstance()->getVisibleOrigin();
}

eng::Size visibleSize()
{
    return eng::Director::getInstance()->getVisibleSize();
}

// Goes through the node's own transform, so the scale and position of its parents count. The node
// must not be null.
eng::Vec2 worldCentre(const eng::Node* node)
{
    const eng::Size s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}

// One pass over the format: "%d of %d" with the single value 3 gives "3 of ". Surplus values are
// dropped, and a lone "%" at the end or before another letter is copied as it is.
std::string fillText(const std::string& format, std::initializer_list<std::string> values)
{
    std::string out;
    out.reserve(format.size() + 16);
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size()) {
            const char k = format[i + 1];
            if (k == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (k == 'd' || k == 's') {
                if (next != values.end())
                    out += *next++;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string fill(int id, std::initializer_list<std::string> values)
{
    return fillText(CMOXTextProvider::getLocalizedString(id), values);
}

eng::Label* addShadowedLabel(eng::Node* parent, const std::string& text, float size, const eng::Vec2& at, int z,
                             eng::Label** shadowOut)
{
    eng::Label* shadow = eng::Label::create(text, kFont, size);
    eng::Label* label = eng::Label::create(text, kFont, size);
    // Checked before anything is added, so on failure the parent is unchanged and shadowOut is not
    // written.
    if (!shadow || !label)
        return nullptr;
    shadow->setColor(eng::Color3B(0, 0, 0));
    shadow->setPosition({at.x + 1, at.y - 1});
    label->setPosition(at);
    // Both share one z, so the shadow must be added first to be drawn beneath.
    parent->addChild(shadow, z);
    parent->addChild(label, z);
    if (shadowOut)
        *shadowOut = shadow;
    return label;
}

void scalePicture(CMOXButton* button, float sx, float sy)
{
    if (!button || !button->getMenuItem())
        return;
    button->getMenuItem()->setScaleX(sx);
    button->getMenuItem()->setScaleY(sy);
}

ECharacterType selectedCharacter()
{
    return CMOXGameManager::sharedGameManager()->ReadSelectedCharacter();
}

} // namespace CMOXMenuScreens
