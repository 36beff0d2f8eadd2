/*
 * Reports presses to the target through two extra selectors, one on touch-down and one on release,
 * beside the ordinary one. A two-event button keeps activate() from reaching the base class, so
 * its plain selector stays silent. The pictures are laid out around the middle of the item's own
 * size, and again after a new touch area or pressed scale.
 */
#include "game/ui/MOXMenuItem.h"

#include "engine/base/RefPtr.h"
#include "game/app/CMOXSoundManager.h"

MOXMenuItem* MOXMenuItem::create(eng::Node* normal, eng::Node* selected, eng::Node* disabled, eng::Ref* target,
                                 eng::SEL_MenuHandler selector)
{
    auto* item = eng::createAutoreleased<MOXMenuItem>();
    if (!item || !item->initWithNormalSprite(normal, selected, disabled, target, selector))
        return nullptr;
    item->centreImages();
    return item;
}

void MOXMenuItem::call(eng::SEL_MenuHandler selector)
{
    // A missing target or an unset selector makes this a no-op, so callers need no check of their
    // own.
    eng::Ref* target = m_target;
    if (target && selector)
        (target->*selector)(this);
}

void MOXMenuItem::selected()
{
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioButtonSelect);
    MenuItemSprite::selected();
    if (IsMultipleEventButton)
        call(TouchBeginSelector);
}

void MOXMenuItem::unselected()
{
    // The call-back may take the item's button away.
    eng::RefPtr<MOXMenuItem> keep(this);
    if (IsMultipleEventButton || IsTouchEventButton)
        call(TouchEndSelector);
    MenuItemSprite::unselected();
}

void MOXMenuItem::activate()
{
    if (IsMultipleEventButton)
        return;
    MenuItemSprite::activate();
}

void MOXMenuItem::centreImages()
{
    // A 100 by 40 item puts each picture's anchor at (50, 20).
    const eng::Size size = getContentSize();
    for (eng::Node* image : {getNormalImage(), getSelectedImage(), getDisabledImage()}) {
        if (!image)
            continue;
        image->setAnchorPoint({0.5f, 0.5f});
        image->setPosition({size.width / 2, size.height / 2});
    }
    if (eng::Node* pressed = getSelectedImage())
        pressed->setScale(m_selectedScale);
}

void MOXMenuItem::setTouchArea(const eng::Size& size)
{
    setContentSize(size);
    centreImages();
}

void MOXMenuItem::setScaleForSelectedItem(float factor)
{
    m_selectedScale = factor;
    centreImages();
}
