/*
 * Builds the playable characters from one constant table: a row supplies the sheet, frame names,
 * frame counts, delays, speed and weight, and one shared class turns it into pictures and actions.
 * Constructing a character puts its sheet into the shared sprite-frame cache, and initialisation
 * then looks up the still pictures there, builds a sprite and body if the caller lacks either, and
 * applies the row's numbers. The animation loaders use the same cache, except for the cape and
 * jetpack flame, which come from separate image files. Missing art is logged and leaves a null
 * picture or a shorter action, so a character can still be created without it.
 */
#include "game/character/CMOXCharacters.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXGameUtils.h"
#include "game/progression/CMOXGameManager.h"
#include "game/run/CMOXCollisionFunctions.h"

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// In ECharacterType order. Falling, ladder and pogo-stick pictures left
// empty follow the common pattern of their stem.
const CMOXCharacterData kRoster[8] = {
    {CharacterMungo,
     "mungo",
     "Mungo",
     "Mungo",
     "running",
     30,
     22,
     3,
     20,
     {0.04f, 0.03f, 0.02f, 0.01f},
     14,
     32,
     7,
     "falling/normal/Mungo_fall.png",
     "ladder/normal/Mungo_lader.png",
     nullptr},
    {CharacterRusko,
     "rusko",
     "rusko",
     "Rusko",
     "run",
     37,
     22,
     15,
     10,
     {0.05f, 0.04f, 0.03f, 0.02f},
     9,
     17,
     8,
     nullptr,
     nullptr,
     nullptr},
    {CharacterPipkin,
     "pipkin",
     "pipkin",
     "Mungo",
     "running",
     30,
     16,
     3,
     14,
     {0.07f, 0.06f, 0.05f, 0.04f},
     14,
     32,
     7,
     "falling/normal/pipkin_fall.png",
     nullptr,
     nullptr},
    {CharacterHank,
     "hank",
     "hank",
     "Hank",
     "running",
     30,
     22,
     3,
     17,
     {0.07f, 0.06f, 0.05f, 0.04f},
     9,
     22,
     7,
     nullptr,
     nullptr,
     nullptr},
    {CharacterDottie,
     "dottie",
     "dottie",
     "Hank",
     "running",
     30,
     22,
     3,
     17,
     {0.07f, 0.06f, 0.05f, 0.04f},
     9,
     32,
     8,
     nullptr,
     nullptr,
     nullptr},
    {CharacterBarley,
     "barley",
     "barley",
     "Mungo",
     "run",
     22,
     52,
     3,
     10,
     {0.07f, 0.06f, 0.05f, 0.04f},
     12,
     30,
     5,
     "falling/normal/barley_fall.png",
     nullptr,
     "pogostick/normal/barley_pogostic.png"},
    {CharacterNimbo,
     "nimbo",
     "nimbo",
     "Hank",
     "running",
     37,
     52,
     3,
     17,
     {0.07f, 0.06f, 0.05f, 0.04f},
     9,
     32,
     8,
     nullptr,
     nullptr,
     nullptr},
    {CharacterBobbin,
     "bobbin",
     "bobbin",
     "Bobbin",
     "running",
     45,
     16,
     10,
     9,
     {0.05f, 0.04f, 0.03f, 0.02f},
     12,
     20,
     7,
     nullptr,
     nullptr,
     nullptr},
};

// The same for every character.
constexpr float kMudDelays[4] = {0.04f, 0.03f, 0.02f, 0.01f};
// The delays and counts from here on belong to no table row. A count is also the highest frame
// number asked for, since numbering starts at 1.
constexpr float kLandingDelay = 0.04f;
constexpr int kToyCarFrames = 4;
constexpr float kToyCarDelay = 0.04f;
constexpr int kTrapFrames = 2;
constexpr float kTrapDelay = 0.1f;
// Cape and flame counts refer to separate image files, not to frames in a character's sheet.
constexpr int kCapeFrames = 10;
constexpr float kCapeDelay = 0.04f;
constexpr int kFlameFrames = 2;
constexpr float kFlameDelay = 0.04f;

// Pads the number with zeros to at least the given width: prefix "mud/normal/Mungo_mud", 3 and 4
// digits give "mud/normal/Mungo_mud0003.png". A number wider than that is written in full.
std::string numbered(const std::string& prefix, int n, int digits)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digits, n);
    return prefix + buf + ".png";
}

// Frames of the cache by name; the names not found are counted.
std::vector<eng::SpriteFrame*> findFrames(int count, const std::function<std::string(int)>& name, int& missing)
{
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    std::vector<eng::SpriteFrame*> frames;
    frames.reserve(static_cast<std::size_t>(count));
    // Reset here, so the caller gets the count for this call alone and cannot add up several calls
    // through one variable.
    missing = 0;
    for (int n = 1; n <= count; ++n) {
        // An absent frame is skipped rather than stored as null, so the list closes up over the
        // gap and keeps its order. With 20 asked for and 2 absent, the caller gets 18 frames and
        // missing = 2.
        if (eng::SpriteFrame* f = cache.findSpriteFrame(name(n)))
            frames.push_back(f);
        else
            ++missing;
    }
    return frames;
}

// Gives null for an empty list, so an action slot filled from here may be null when no frame was
// found.
eng::RepeatForever* loop(const std::vector<eng::SpriteFrame*>& frames, float delay)
{
    if (frames.empty())
        return nullptr;
    return eng::RepeatForever::create(eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, delay, 1)));
}

} // namespace

// The result points into the constant table, so it stays valid for the whole run and the caller
// must not free it. The type is used directly as the row index, which is why the rows have to stay
// in enum order.
const CMOXCharacterData* CMOXCharacterDataFor(ECharacterType type)
{
    const int i = static_cast<int>(type);
    // Both ends are checked because an enum variable can hold a number that has no row. The 8 has
    // to change together with the size of kRoster.
    return i >= 0 && i < 8 ? &kRoster[i] : nullptr;
}

// --- Names ----------------------------------------------------------------------

std::string CMOXCharacterSheetFile(ECharacterType type)
{
    const CMOXCharacterData* d = CMOXCharacterDataFor(type);
    return d ? std::string("characters/") + d->sheet + "/" + d->sheet + ".plist" : std::string();
}

// Goes back to the table through the type instead of reading data.sheet, so a row standing at the
// wrong index would yield another character's sheet.
std::string CMOXRosterCharacter::sheetFile() const
{
    return CMOXCharacterSheetFile(data.type);
}

// The word after the stem differs between rows: frame 3 is "running/normal/Mungo_running0003.png"
// for Mungo but "running/normal/barley_run0003.png" for Barley.
std::string CMOXRosterCharacter::runningFrameName(int n) const
{
    return numbered(std::string("running/normal/") + data.stem + "_" + data.runningWord, n, 4);
}

std::string CMOXRosterCharacter::iceFrameName(int n) const
{
    return numbered(std::string("ice/normal/") + data.stem + "_ice", n, 4);
}

std::string CMOXRosterCharacter::mudFrameName(int n) const
{
    return numbered(std::string("mud/normal/") + data.stem + "_mud", n, 4);
}

std::string CMOXRosterCharacter::landingFrameName(int n) const
{
    return numbered(std::string("landing/normal/") + data.stem + "_landing", n, 4);
}

std::string CMOXRosterCharacter::toyCarFrameName(int n) const
{
    return numbered(std::string("toycar/normal/") + data.stem + "_toycar", n, 4);
}

// Trap numbers have two digits, not four, and use the trap stem, which can be another character's:
// frame 1 for Pipkin is "trap/normal/Mungo_trap01.png".
std::string CMOXRosterCharacter::trapFrameName(int n) const
{
    return numbered(std::string("trap/normal/") + data.trapStem + "_trap", n, 2);
}

std::string CMOXRosterCharacter::standingFrameName() const
{
    return std::string("standing/normal/") + data.stem + "_standing.png";
}

// A name in the row wins over the pattern: Mungo gets "falling/normal/Mungo_fall.png", while
// Rusko, with a null entry, gets "falling/normal/rusko_falling.png".
std::string CMOXRosterCharacter::fallingFrameName() const
{
    return data.fallingPicture ? data.fallingPicture : std::string("falling/normal/") + data.stem + "_falling.png";
}

std::string CMOXRosterCharacter::ladderFrameName() const
{
    return data.ladderPicture ? data.ladderPicture : std::string("ladder/normal/") + data.stem + "_ladder.png";
}

std::string CMOXRosterCharacter::supermanFrameName() const
{
    return std::string("superman/normal/") + data.stem + "_superman.png";
}

std::string CMOXRosterCharacter::anchorFrameName() const
{
    return std::string("anchor/normal/") + data.stem + "_anchor.png";
}

std::string CMOXRosterCharacter::pogoStickFrameName() const
{
    return data.pogoStickPicture ? data.pogoStickPicture
                                 : std::string("pogostick/normal/") + data.stem + "_pogostick.png";
}

// --- Construction and set-up ---------------------------------------------------

CMOXRosterCharacter::CMOXRosterCharacter(const CMOXCharacterData& d) : data(d)
{
    // The data member is a reference, so the row passed in must outlive the character; the
    // constructors below pass rows of the constant table.
    CharacterType = data.type;
    eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(sheetFile());
}

// Needs the sheet in the cache already, which the constructor sees to. A picture not found leaves
// its member null, and showPicture later ignores it.
void CMOXRosterCharacter::loadPictures()
{
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::getInstance();
    int missing = 0;
    auto picture = [&](const std::string& name) {
        eng::SpriteFrame* f = cache.findSpriteFrame(name);
        // The comparison counts as 1 when the frame is absent and 0 otherwise.
        missing += f == nullptr;
        return f;
    };
    standingFrame = picture(standingFrameName());
    fallingFrame = picture(fallingFrameName());
    ladderFrame = picture(ladderFrameName());
    supermanFrame = picture(supermanFrameName());
    anchorFrame = picture(anchorFrameName());
    pogoStickFrame = picture(pogoStickFrameName());
    // Trap and toy car have no still of their own, so the first frame of their animation serves.
    // The lookups here number eight, the figure quoted in the log text.
    trapFrame = picture(trapFrameName(1));
    toyCarFrame = picture(toyCarFrameName(1));
    if (missing)
        eng::log("%s: %d of 8 pictures missing from %s", data.sheet, missing, sheetFile().c_str());
}

bool CMOXRosterCharacter::initWithSpriteAndBody(eng::Sprite* sprite, b2Body* body)
{
    loadPictures();
    const float tileWidth = CMOXGameManager::sharedGameManager()->getTileSize().width;
    // Dividing by PTM turns the width into the body's units, the reverse of the multiplication in
    // updatePositions.
    CharacterWidth = CharacterWidthForTileWidth(tileWidth) / PTM;

    // Remembers a body obtained from buildSpriteAndBody. It stays null when the caller passed both
    // sprite and body, so a later failure does not destroy the caller's body.
    b2Body* built = nullptr;
    if (!sprite || !body) {
        if (!buildSpriteAndBody(standingFrameName(), sprite, body)) {
            eng::log("%s: character not created (sheet %s)", data.sheet, sheetFile().c_str());
            return false;
        }
        built = body;
    }
    if (!CMOXCharacter::initWithSpriteAndBody(sprite, body)) {
        // Nothing may keep pointing at a character that is going away.
        if (built && built->GetWorld())
            built->GetWorld()->DestroyBody(built);
        // Cleared whichever body was in use, so no pointer to a destroyed one remains;
        // updatePositions returns early on null.
        ElementBody = nullptr;
        return false;
    }
    // Applied after the base initialisation, so the row's speed and weight replace whatever it
    // set.
    setSpeed(data.speed);
    setWeight(data.weight);
    CharacterType = data.type;
    return true;
}

void CMOXRosterCharacter::updatePositions()
{
    if (!ElementBody || !ElementSprite || !CanUpdatePositions)
        return;
    const b2Vec2& p = ElementBody->GetPosition();
    // The offset is in points, so it is subtracted after scaling: a body at y = 5 puts Rusko's
    // picture at 5 * PTM - 15.
    ElementSprite->setPosition(p.x * PTM, p.y * PTM - data.yOffset);
    // Runs after the sprite has been moved, and is skipped along with the move when the check
    // above returns.
    CMOXCharacter::updatePositions();
}

// --- Pictures ------------------------------------------------------------------

void CMOXRosterCharacter::showPicture(eng::SpriteFrame* frame)
{
    // With no frame the sprite keeps the picture it is showing instead of going blank.
    if (frame && ElementSprite)
        ElementSprite->setSpriteFrame(frame);
}

void CMOXRosterCharacter::ChangeTextureToStandingImage()
{
    showPicture(standingFrame.get());
}
void CMOXRosterCharacter::ChangeTextureToFallingImage()
{
    showPicture(fallingFrame.get());
}
void CMOXRosterCharacter::ChangeTextureToLadderFallingImage()
{
    showPicture(ladderFrame.get());
}
void CMOXRosterCharacter::ChangeTextureToSupermanImage()
{
    showPicture(supermanFrame.get());
}
// The jetpack picture is the ladder one.
void CMOXRosterCharacter::ChangeTextureToJetPackImage()
{
    showPicture(ladderFrame.get());
}
void CMOXRosterCharacter::ChangeTextureToAnchorImage()
{
    showPicture(anchorFrame.get());
}
void CMOXRosterCharacter::ChangeTextureToPogoStickImage()
{
    showPicture(pogoStickFrame.get());
}
void CMOXRosterCharacter::ChangeTextureToTrapImage()
{
    showPicture(trapFrame.get());
}
void CMOXRosterCharacter::ChangeTextureToToycarStandingImage()
{
    showPicture(toyCarFrame.get());
}
void CMOXRosterCharacter::ChangeTextureToToycarFallingImage()
{
    // Standing and falling in the toy car share one still, the first toy-car frame.
    showPicture(toyCarFrame.get());
}

// --- Animations ----------------------------------------------------------------

void CMOXRosterCharacter::loadRunningSet(int set, const char* what, int count, const float delays[4],
                                         std::string (CMOXRosterCharacter::*name)(int) const)
{
    // The name method is passed as a member pointer, so one routine serves running, ice and mud.
    // The frames are looked up once and shared by the four speed levels.
    int missing = 0;
    std::vector<eng::SpriteFrame*> frames = findFrames(
        count, [&](int n) { return (this->*name)(n); }, missing);
    if (missing)
        eng::log("%s: %d of %d %s frames missing from %s", data.sheet, missing, count, what, sheetFile().c_str());
    // Level 0 is the slowest. Mungo's 20 running frames take 20 * 0.04 = 0.8 per cycle there and
    // 20 * 0.01 = 0.2 at level 3. If no frame was found, all four slots become null.
    for (int level = 0; level < 4; ++level)
        runActions[set][level] = loop(frames, delays[level]);
}

void CMOXRosterCharacter::LoadWalkingAimation()
{
    loadRunningSet(0, "running", data.runningFrames, data.runningDelays, &CMOXRosterCharacter::runningFrameName);
}

void CMOXRosterCharacter::LoadIcyAnimation()
{
    // Ice has its own frame count but borrows the running delays, so tuning those in a row changes
    // both sets.
    loadRunningSet(1, "ice", data.iceFrames, data.runningDelays, &CMOXRosterCharacter::iceFrameName);
}

void CMOXRosterCharacter::LoadMuddyAnimation()
{
    // Mud ignores the row's delays: Bobbin's 20 frames take 0.8 per cycle at level 0, though his
    // running delay there is 0.05.
    loadRunningSet(2, "mud", data.mudFrames, kMudDelays, &CMOXRosterCharacter::mudFrameName);
}

void CMOXRosterCharacter::LoadLandingAnimation()
{
    int missing = 0;
    auto frames = findFrames(
        data.landingFrames, [this](int n) { return landingFrameName(n); }, missing);
    if (missing)
        eng::log("%s: %d landing frames missing from %s", data.sheet, missing, sheetFile().c_str());
    // Not wrapped in a repeat, unlike the other actions: a landing plays through once, 7 * 0.04 =
    // 0.28 for Mungo.
    landingAction = frames.empty()
                        ? nullptr
                        : eng::Animate::create(eng::Animation::createWithSpriteFrames(frames, kLandingDelay, 1));
}

void CMOXRosterCharacter::LoadTrapAnimation()
{
    int missing = 0;
    auto frames = findFrames(
        kTrapFrames, [this](int n) { return trapFrameName(n); }, missing);
    if (missing)
        eng::log("%s: %d trap frames missing from %s", data.sheet, missing, sheetFile().c_str());
    // Two frames at 0.1 make a cycle of 0.2 that repeats until the action is stopped.
    trapAction = loop(frames, kTrapDelay);
}

void CMOXRosterCharacter::LoadToyCarAnimation()
{
    int missing = 0;
    auto frames = findFrames(
        kToyCarFrames, [this](int n) { return toyCarFrameName(n); }, missing);
    if (missing)
        eng::log("%s: %d toy-car frames missing from %s", data.sheet, missing, sheetFile().c_str());
    toyCarAction = loop(frames, kToyCarDelay);
}

void CMOXRosterCharacter::LoadSupermanAnimation()
{
    auto file = [](int n) { return numbered("characters/cape_animation/superman_cape", n, 4); };
    // A repeated call keeps the existing sprite and only rebuilds the action.
    if (!capeSprite)
        capeSprite = eng::Sprite::create(file(1));
    eng::Animation* animation = eng::Animation::create();
    for (int n = 1; n <= kCapeFrames; ++n)
        animation->addSpriteFrameWithFile(file(n));
    animation->setDelayPerUnit(kCapeDelay);
    // An animation that received no frames is not wrapped in an action; the slot is set to null
    // instead.
    capeAction = animation->getFrames().empty() ? nullptr : eng::RepeatForever::create(eng::Animate::create(animation));
}

void CMOXRosterCharacter::LoadJetPackAnimation()
{
    // These file names carry no zero padding ("jetpack_fire_1.png"), so numbered() is not used.
    auto file = [](int n) { return "characters/jetpack_fire/jetpack_fire_" + std::to_string(n) + ".png"; };
    if (!jetpackSprite) {
        jetpackSprite = eng::Sprite::create(file(1));
        // The sprite is scaled only when it is created here, and creation may yield null, hence
        // the check.
        if (jetpackSprite)
            jetpackSprite->setScale(CMOXGameUtils::getFixedWidthImageScaleFactorX());
    }
    eng::Animation* animation = eng::Animation::create();
    for (int n = 1; n <= kFlameFrames; ++n)
        animation->addSpriteFrameWithFile(file(n));
    animation->setDelayPerUnit(kFlameDelay);
    jetpackAction =
        animation->getFrames().empty() ? nullptr : eng::RepeatForever::create(eng::Animate::create(animation));
}

// --- The eight ------------------------------------------------------------------

CMOXMungoCharacter::CMOXMungoCharacter() : CMOXRosterCharacter(kRoster[CharacterMungo]) {}
// As with the other characters, the shared createCharacter can call the protected constructor
// because the class names CMOXRosterCharacter as a friend. The returned object is autoreleased, so
// a caller that keeps it must retain it.
CMOXMungoCharacter* CMOXMungoCharacter::create(eng::Sprite* sprite, b2Body* body)
{
    return createCharacter<CMOXMungoCharacter>(sprite, body);
}

CMOXRuskoCharacter::CMOXRuskoCharacter() : CMOXRosterCharacter(kRoster[CharacterRusko]) {}
CMOXRuskoCharacter* CMOXRuskoCharacter::create(eng::Sprite* sprite, b2Body* body)
{
    return createCharacter<CMOXRuskoCharacter>(sprite, body);
}

CMOXPipkinCharacter::CMOXPipkinCharacter() : CMOXRosterCharacter(kRoster[CharacterPipkin]) {}
CMOXPipkinCharacter* CMOXPipkinCharacter::create(eng::Sprite* sprite, b2Body* body)
{
    return createCharacter<CMOXPipkinCharacter>(sprite, body);
}

CMOXHankCharacter::CMOXHankCharacter() : CMOXRosterCharacter(kRoster[CharacterHank]) {}
CMOXHankCharacter* CMOXHankCharacter::create(eng::Sprite* sprite, b2Body* body)
{
    return createCharacter<CMOXHankCharacter>(sprite, body);
}

CMOXDottieCharacter::CMOXDottieCharacter() : CMOXRosterCharacter(kRoster[CharacterDottie]) {}
CMOXDottieCharacter* CMOXDottieCharacter::create(eng::Sprite* sprite, b2Body* body)
{
    return createCharacter<CMOXDottieCharacter>(sprite, body);
}

CMOXBarleyCharacter::CMOXBarleyCharacter() : CMOXRosterCharacter(kRoster[CharacterBarley]) {}
// Barley has the lowest speed in the table, 22, and the only row with its own pogo-stick picture.
CMOXBarleyCharacter* CMOXBarleyCharacter::create(eng::Sprite* sprite, b2Body* body)
{
    return createCharacter<CMOXBarleyCharacter>(sprite, body);
}

CMOXNimboCharacter::CMOXNimboCharacter() : CMOXRosterCharacter(kRoster[CharacterNimbo]) {}
CMOXNimboCharacter* CMOXNimboCharacter::create(eng::Sprite* sprite, b2Body* body)
{
    return createCharacter<CMOXNimboCharacter>(sprite, body);
}

CMOXBobbinCharacter::CMOXBobbinCharacter() : CMOXRosterCharacter(kRoster[CharacterBobbin]) {}
// Bobbin has the highest speed, 45, and the fewest running frames: 9 * 0.05 = 0.45 per cycle at
// the slowest level.
CMOXBobbinCharacter* CMOXBobbinCharacter::create(eng::Sprite* sprite, b2Body* body)
{
    return createCharacter<CMOXBobbinCharacter>(sprite, body);
}
