/*
 * Builds the screen that follows a run and settles that run's results in the player's profile.
 * Nearly everything happens once, in init(): it draws the run's values from the profile store,
 * fills the top-three table, submits the leaderboard score, moves the run's amounts into the
 * totals and then updates the achievements. That order matters, because banking sets the run's
 * distance and currencies in the store back to zero, so whatever shows or submits them has to come
 * first. Afterwards the screen only reacts to its three buttons, the back key and the notice that
 * a screen above it has closed.
 */
#include "game/screens/CMOXGameOverScene.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/app/CMOXAchievements.h"
#include "game/app/CMOXGameUtils.h"
#include "game/app/CMOXLeaderboard.h"
#include "game/app/CMOXSoundManager.h"
#include "game/app/CMOXTextProvider.h"
#include "game/app/CMOXVantorBridge.h"
#include "game/items/CMOXGadget.h"
#include "game/progression/CMOXGameManager.h"
#include "game/progression/CMOXMissionManager.h"
#include "game/progression/CMOXProfileKeys.h"
#include "game/run/CMOXScores.h"

#include <algorithm>
#include <climits>

namespace {

constexpr const char* kFont = "Common/Mungo.ttf";
constexpr int kLanguageItalian = 3;
constexpr int kLanguageJapanese = 8;

eng::UserDefault& store()
{
    return eng::UserDefault::getInstance();
}

int readInt(const char* key)
{
    // A key that was never written reads as 0, so a new profile needs no setup: its first finished
    // run makes the game-over count 0 + 1 = 1.
    return store().getIntegerForKey(key, 0);
}

// Totals kept in the profile never wrap around, whatever a damaged store holds.
int saturatingAdd(int a, int b)
{
    // The addition is done in 64 bits, where two ints cannot overflow, and is then cut to the int
    // range: 2147483647 + 1 gives 2147483647 rather than a negative total.
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// A text of the table with its number filled in. The texts hold "%d" where
// the number goes; nothing else in them is read as a format.
std::string withNumber(const std::string& text, int value)
{
    std::string out;
    const std::string number = std::to_string(value);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Each "%d" found is replaced, and a '%' followed by something else, or standing last, is
        // copied as it is. "%dm" with 250 becomes "250m".
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'd') {
            out += number;
            // Steps over the 'd'; the loop's own increment has only moved past the '%'.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string text(int id)
{
    return CMOXTextProvider::getLocalizedString(id);
}

int language()
{
    return eng::Application::getInstance().getCurrentLanguage();
}

std::function<void()>& homeStandIn()
{
    // The function-local static is built on first use, so setHomeStandIn() can be called at any
    // time before the screen exists. It stays empty until then, and goHome() tests for that.
    static std::function<void()> action;
    return action;
}

// The screen in a scene that passes on the notice of a closed screen above it.
class GameOverScene : public eng::Scene {
public:
    static GameOverScene* create() { return eng::createAutoreleased<GameOverScene>(); }
    void SceneWillPop() override
    {
        // The cast gives null both when no child has the tag and when the child is of another
        // type, and in either case the notice is dropped.
        if (auto* layer = dynamic_cast<CMOXGameOverScene*>(getChildByTag(CMOXGameOverScene::kLayerTag)))
            layer->SceneWillPop();
    }
};

struct Portrait {
    const char* name;
    bool file; // a picture file rather than a sprite frame
};

// Indexed by the character's number, the same index that characterNames uses, so the order of the
// entries must not change. The flag decides in init() whether the name is opened as a picture file
// or looked up among the loaded sprite frames.
const Portrait kPortraits[8] = {
    {"mungo.png", false},
    {"rusko.png", false},
    {"user_interface/profile/pipkin.png", true},
    {"hank.png", false},
    {"user_interface/profile/dottie.png", true},
    {"user_interface/profile/barley.png", true},
    {"nimbo.png", false},
    {"bobbin.png", false},
};

// The unlock call of each achievement, in the order of its number.
void (*const kUnlock[AchievementCount])() = {
    CMOXAchievements::unlockAchievementPlayArcade,       CMOXAchievements::unlockAchievementPlayEndless,
    CMOXAchievements::unlockAchievement1000Cookies,      CMOXAchievements::unlockAchievement1000Lasagnas,
    CMOXAchievements::unlockAchievement10000Cookies,     CMOXAchievements::unlockAchievement10000Lasagnas,
    CMOXAchievements::unlockAchievement50000Cookies,     CMOXAchievements::unlockAchievement50000Lasagnas,
    CMOXAchievements::unlockAchievement100000Cookies,    CMOXAchievements::unlockAchievement100000Lasagnas,
    CMOXAchievements::unlockAchievementAllCharacters,    CMOXAchievements::unlockAchievementRun1000Meter,
    CMOXAchievements::unlockAchievementRun2000Meter,     CMOXAchievements::unlockAchievementRun5000Meter,
    CMOXAchievements::unlockAchievementOver10000Points,  CMOXAchievements::unlockAchievementOver50000Points,
    CMOXAchievements::unlockAchievementOver100000Points, CMOXAchievements::unlockAchievementStoneAge,
    CMOXAchievements::unlockAchievementEgyptianDesert,   CMOXAchievements::unlockAchievementFoodFactory,
    CMOXAchievements::unlockAchievementFuturisticCity,
};

// The progress calls of the currency achievements 2 to 9.
void (*const kProgress[8])(int) = {
    CMOXAchievements::updateAchievement1000Cookies,   CMOXAchievements::updateAchievement1000Lasagnas,
    CMOXAchievements::updateAchievement10000Cookies,  CMOXAchievements::updateAchievement10000Lasagnas,
    CMOXAchievements::updateAchievement50000Cookies,  CMOXAchievements::updateAchievement50000Lasagnas,
    CMOXAchievements::updateAchievement100000Cookies, CMOXAchievements::updateAchievement100000Lasagnas,
};

// Row heights of the top-three table, of the window height.
constexpr float kRowY[3] = {0.385f, 0.315f, 0.245f};

} // namespace

void CMOXGameOverScene::setHomeStandIn(std::function<void()> action)
{
    homeStandIn() = std::move(action);
}

eng::Scene* CMOXGameOverScene::GetScene()
{
    CMOXGameOverScene* layer = create();
    if (!layer)
        return nullptr;
    GameOverScene* scene = GameOverScene::create();
    if (!scene)
        return nullptr;
    // The tag is how GameOverScene::SceneWillPop() finds the layer again. Without it the notice
    // would not arrive and the music would not be restarted after a visit to the shop.
    scene->addChild(layer, 0, kLayerTag);
    return scene;
}

CMOXGameOverScene* CMOXGameOverScene::create()
{
    return eng::createAutoreleased<CMOXGameOverScene>();
}

bool CMOXGameOverScene::endless() const
{
    return CMOXGameManager::sharedGameManager()->getGameMode() == GameModeEndless;
}

// Makes a label in the screen's font, centres it on the position through the default anchor and
// adds it to the layer. The result is null when no label could be made, so callers test it before
// they touch it.
eng::Label* CMOXGameOverScene::addLabel(const std::string& str, float size, eng::Vec2 position, int z)
{
    eng::Label* label = eng::Label::create(str, kFont, size);
    if (!label)
        return nullptr;
    label->setPosition(position);
    addChild(label, z);
    return label;
}

bool CMOXGameOverScene::init()
{
    if (!eng::Layer::init())
        return false;
    eng::Director* director = eng::Director::getInstance();
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    const eng::Size win = director->getWinSize();
    const float W = win.width, H = win.height;
    // The visible rectangle is the part of the window the frame shows: a
    // tall phone crops the sides.
    const float ox = CMOXGameUtils::getShownRect().getMinX();
    // Horizontal places below are a share of vw shifted by ox, while heights are a share of the
    // full H. With ox = 100 and vw = 400, a place at 0.8 lies at 100 + 320 = 420.
    const float vw = CMOXGameUtils::getShownRect().size.width;
    const float f = CMOXGameUtils::getImageScaleFactorX();
    const bool isEndless = endless();

    // The pictures of this screen; a run started straight away has not
    // loaded the menus' sheets.
    auto& frames = eng::SpriteFrameCache::getInstance();
    // The sheets have to be in the cache before the first button or sprite is asked for by its
    // frame name.
    for (const char* sheet : {"user_interface/game_over/gameoverSprites.plist", "user_interface/menuSprites.plist",
                              "user_interface/genericSprites.plist", "user_interface/game_play/gameplaySprites.plist",
                              "objects/in_game_items/itemSprites.plist"})
        frames.addSpriteFramesWithFile(sheet);

    // The buttons first: without them the player could not leave, and the
    // run's results are not banked by a screen that is not shown.
    homeButton =
        CMOXButton::createScalable("btn_home01.png", this, menu_selector(CMOXGameOverScene::HomeButtonCallback));
    boostButton =
        CMOXButton::createScalable("btn_boost01.png", this, menu_selector(CMOXGameOverScene::BoostButtonCallback));
    retryButton = CMOXButton::createScalable("btn_play01_go.png", this, menu_selector(CMOXGameOverScene::PlayCallback));
    if (!homeButton || !boostButton || !retryButton) {
        eng::log("game over: the screen's buttons are not loaded; the screen is not built");
        return false;
    }

    // 1. The sound of the end.
    CMOXSoundManager::ShredSoundManager()->PlaySoundEffect(AudioGameOver);

    // 2. Background.
    eng::LayerColor* background = eng::LayerColor::create(eng::Color4B(245, 233, 89, 255), W, H);
    CMOXGameUtils::AspectScale(background, 1.05f);
    addChild(background, 0);
    // Fills characterNames, which ShowHighScores() reads further down; called later than that, the
    // table's names would be empty.
    ReloadStrings();

    // 3. Header and the currency box.
    if (eng::Sprite* header = CMOXButton::spriteForPicture("top01.png")) {
        header->setPosition({ox + vw / 2, H - header->getContentSize().height / 2});
        header->setScaleX(vw / header->getContentSize().width);
        addChild(header, 1);
    }
    const eng::Vec2 currencyAt(ox + 0.8f * vw, 0.96f * H);
    if (eng::Sprite* box = CMOXButton::spriteForPicture("hud_box_1.png")) {
        // Kept within the top edge: the label sits high on the screen.
        const float scale = std::min(1.0f, 0.08f * H / std::max(1.0f, box->getContentSize().height));
        // The box only ever shrinks. With H = 1000 the limit is 80 units: a picture 160 high gets
        // the scale 0.5, while one 64 high would get 1.25 and is held at 1. The inner max keeps a
        // picture without height from dividing by zero.
        box->setScale(scale);
        box->setPosition({currencyAt.x, currencyAt.y - 6});
        addChild(box, 1);
        if (eng::Sprite* icon = CMOXButton::spriteForPicture(isEndless ? "lasagna.png" : "hud_coin.png")) {
            icon->setScale(44 / std::max(1.0f, icon->getContentSize().height));
            // The left edge is taken from the scaled width, since the content size ignores the
            // scale. A box 200 wide at scale 0.5 starts 50 left of its centre, which puts the icon
            // 20 left of it.
            icon->setPosition({currencyAt.x - box->getContentSize().width * scale / 2 + 30, currencyAt.y - 6});
            addChild(icon, 2);
        }
    }
    const char* totalKey = isEndless ? ProfileKeys::Lasagnas : ProfileKeys::TotalBobbinCoins;
    // This is the total before the run is added. UpdateCoins() rewrites the label once the run has
    // been banked.
    currencyLabel = addLabel(withNumber(" %d", readInt(totalKey)), 44, currencyAt);

    // 4. The portrait of the character played.
    const int who = std::clamp(static_cast<int>(manager->getCharacterType()), 0, 7);
    eng::Sprite* portrait = kPortraits[who].file ? eng::Sprite::create(kPortraits[who].name)
                                                 : eng::Sprite::createWithSpriteFrameName(kPortraits[who].name);
    if (portrait) {
        // The x of 230 is meant for the whole window width and is shrunk to the visible part: with
        // W = 640 and vw = 480 it becomes 172.5, counted from ox.
        portrait->setPosition({ox + vw * 230 / W, 0.64f * H});
        portrait->setScale(0.6f);
        addChild(portrait, 1);
    } else {
        eng::log("game over: no portrait of character %d", who);
    }

    // 5. One more game over.
    store().setIntegerForKey(ProfileKeys::GameOverCount, saturatingAdd(readInt(ProfileKeys::GameOverCount), 1));

    // 6. Title, with a second label over the first.
    for (int i = 0; i < 2; ++i) {
        // The first pass draws the brown copy 2 units to the right and 2 down at z 2, the second
        // draws the white one at the exact place at z 3, so the brown shows as a shadow.
        eng::Label* title = addLabel(text(12), 45, {ox + vw / 2 + (i ? 0 : 2), 0.47f * H - (i ? 0 : 2)}, 2 + i);
        if (!title)
            continue;
        title->setColor(i ? eng::Color3B(255, 255, 255) : eng::Color3B(120, 60, 20));
        // Both passes carry the same text and so take the same decision, which keeps the shadow
        // fitting the title. Italian is reduced whatever its width.
        if (title->getContentSize().width > 0.4f * vw || language() == kLanguageItalian)
            title->setScale(0.8f);
    }

    // 7. A head start bought and not used up.
    if (readInt(ProfileKeys::HeadStart) > 0)
        if (eng::Label* head =
                addLabel(withNumber(text(164), readInt(ProfileKeys::HeadStart)), 21, {ox + vw * 230 / W, 0.535f * H}))
            head->setColor(eng::Color3B(120, 60, 20));

    // 8. The run's result, on its board.
    const eng::Vec2 resultAt(ox + 0.68f * vw, 0.735f * H);
    const eng::Vec2 amountAt(ox + 0.68f * vw, 0.625f * H);
    // These sizes stand in when the board picture is missing, so that the label and icon layout
    // below still has a width and height to work with. Otherwise the loop replaces them with the
    // picture's own size.
    float boxWidth = 0.4f * vw, boxHeight = 0.1f * H;
    for (eng::Vec2 at : {resultAt, amountAt}) {
        if (eng::Sprite* board = CMOXButton::spriteForPicture("tio01.png")) {
            board->setPosition(at);
            addChild(board, 1);
            boxWidth = board->getContentSize().width;
            boxHeight = board->getContentSize().height;
        }
    }
    // Where a tall phone brings the boards close, the character stands clear
    // of them, as far as the left edge of what the frame shows allows.
    if (portrait) {
        const eng::Rect box = CMOXGameUtils::getWorldBox(portrait);
        // A negative value is the overlap with the board, including a gap of 4. With the board's
        // left edge at 330 and the portrait's right edge at 340, clear is 330 - 4 - 340 = -14. If
        // room is 42 the portrait moves left by 14; if room is only 10 it moves by 10 and some
        // overlap remains.
        const float clear = resultAt.x - boxWidth / 2 - 4 - box.getMaxX();
        const float room = box.getMinX() - (ox + 8);
        if (clear < 0 && room > 0)
            portrait->setPositionX(portrait->getPositionX() - std::min(-clear, room));
    }
    m_distanceLabel = addLabel(withNumber(text(160), readInt(ProfileKeys::CurrentDistance)), 31, resultAt);

    // 9. The turbo oven doubles the run's lasagnas.
    if (CMOXGadget::IsGadgetEnabled(GadgetTurboOven))
        store().setIntegerForKey(ProfileKeys::CurrentLasagnas, saturatingAdd(readInt(ProfileKeys::CurrentLasagnas),
                                                                             readInt(ProfileKeys::CurrentLasagnas)));

    // 10. What the run brought.
    const float amountX = amountAt.x + 25;
    if (eng::Sprite* icon = CMOXButton::spriteForPicture(isEndless ? "lasagna.png" : "hud_coin.png")) {
        icon->setScale(56 / std::max(1.0f, icon->getContentSize().height));
        icon->setPosition({amountAt.x - boxWidth / 2 + 60, amountAt.y});
        addChild(icon, 3);
    }
    if (isEndless) {
        // The stored amount already includes the turbo oven's doubling, and UpdateUserDefaults()
        // banks the same stored value. A run of 30 therefore shows 60 and adds 60 to the total.
        m_amountLabel =
            addLabel(withNumber(text(161), readInt(ProfileKeys::CurrentLasagnas)), 31, {amountX, amountAt.y});
        if (eng::Label* best = addLabel(withNumber(text(163), readInt(ProfileKeys::KeyOfHighestScore)), 33,
                                        {ox + 0.68f * vw, 0.545f * H}))
            best->setColor(eng::Color3B(120, 60, 20));
    } else {
        m_amountLabel =
            addLabel(withNumber(text(162), readInt(ProfileKeys::CurrentBobbinCoins)), 33, {amountX, amountAt.y});
    }
    // Only the distance line is measured, but both lines are reduced together so that they keep
    // the same text size.
    if (m_distanceLabel && m_distanceLabel->getContentSize().width > 0.65f * boxWidth) {
        m_distanceLabel->setScale(0.8f * f);
        if (m_amountLabel)
            m_amountLabel->setScale(0.8f * f);
    }
    // Scripts with tall lines keep both lines on their board.
    for (eng::Label* label : {m_distanceLabel.get(), m_amountLabel.get()})
        if (label && label->getContentSize().height * label->getScaleY() > 0.8f * boxHeight)
            label->setScale(0.8f * boxHeight / label->getContentSize().height);

    // 11. The top-three table.
    if (eng::Sprite* board = CMOXButton::spriteForPicture("character_select.png")) {
        board->setPosition({ox + vw / 2, kRowY[1] * H});
        // Only the height is scaled, to 26 % of the window, so that the board spans the three
        // rows; its width stays that of the picture.
        board->setScaleY(0.26f * H / std::max(1.0f, board->getContentSize().height));
        addChild(board, 1);
    }
    static const char* const kLetters[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        const float y = kRowY[i] * H;
        rowLetters[i] = addLabel(kLetters[i], 47, {ox + 0.14f * vw, y});
        rowNames[i] = addLabel("", 36, {ox + 0.22f * vw, y});
        rowScores[i] = addLabel("", 36, {ox + 0.84f * vw, y});
        // ShowHighScores() and HighlightCurrentScore() use the row labels without testing them, so
        // the build stops here if one is missing.
        if (!rowLetters[i] || !rowNames[i] || !rowScores[i])
            return false;
        // Names are anchored at their left edge and grow to the right, scores at their right edge
        // and grow to the left. Long texts thus keep their column's outer border.
        rowNames[i]->setAnchorPoint({0, 0.5f});
        rowScores[i]->setAnchorPoint({1, 0.5f});
    }
    rankMarker = CMOXButton::spriteForPicture("user_interface/star_on.png");
    if (rankMarker) {
        // The star and its letter start hidden, because ShowHighScores() shows them only if a
        // row's score equals that of this run.
        rankMarker->setVisible(false);
        addChild(rankMarker.get(), 3);
    }
    rankLabel = addLabel("", 53, {0, 0}, 4);
    if (rankLabel)
        rankLabel->setVisible(false);
    ShowHighScores();

    // 12. The ways on.
    const float buttonY = 80 + homeButton->getMenuItem()->getContentSize().height / 2;
    // Thirds of the window, drawn together inside the frame where a tall
    // phone crops its sides.
    const float step = W / 3;
    int column = 0;
    for (auto [button, id] : {std::pair{homeButton.get(), 165}, {boostButton.get(), 166}, {retryButton.get(), 167}}) {
        button->setText(text(id), kFont, 36);
        // Clear of the picture's icon on the left.
        button->setOffset({0.08f * button->getMenuItem()->getContentSize().width, 0});
        // Each button sits in the middle of its third: with W = 900 the step is 300 and the
        // centres are 150, 450 and 750. FitInShownRect() then handles the case where the frame
        // shows less than the window.
        button->setPosition({step * (column + 0.5f), buttonY});
        addChild(button, 5);
        ++column;
    }
    CMOXGameUtils::FitInShownRect({homeButton.get(), boostButton.get(), retryButton.get()});

    // 13 to 15. Scores to the boards, the run into the totals.
    updateLeaderboard();
    // Must follow the labels and updateLeaderboard(), which still need the stored distance, and
    // must precede updateAchievements(), which needs the runCookies and runLasagnas kept here.
    UpdateUserDefaults();
    UpdateCoins();
    // The total is read again every second, so a change made while another screen was on top, such
    // as spending in the shop, appears without any notice from that screen.
    runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(1), eng::CallFunc::create([this] { UpdateCoins(); }))));

    // 16, 17.
    setTouchEnabled(true);
    HighlightCurrentScore();
    UpdateGameCenterAchievementValues();
    updateAchievements();

    // 18. The back key, and the death missions.
    setKeypadEnabled(true);
    CMOXMissionManager::sharedManager()->checkDeathData();

    // 19. The shop's first visit is suggested after the fifth game.
    const int sessions = saturatingAdd(readInt(ProfileKeys::KeyOfGameSessions), 1);
    store().setIntegerForKey(ProfileKeys::KeyOfGameSessions, sessions);
    // A stored count of 4 becomes 5 and passes the test, so the fifth game is the first that can
    // show the hint. Both flags count as true while unset. Once the second one is false, the first
    // is cleared as well, and later games stop at the outer test.
    if (sessions > 4 && store().getBoolForKey(ProfileKeys::KeyCanShowFirstShopTutorial, true)) {
        if (store().getBoolForKey(ProfileKeys::CanShowShopTutorail, true))
            ShowShopTutorial();
        else
            store().setBoolForKey(ProfileKeys::KeyCanShowFirstShopTutorial, false);
    }

    // 20.
    CMOXVantorBridge::showFullScreenAds();
    return true;
}

void CMOXGameOverScene::ReloadStrings()
{
    // Texts 27 to 34 are the names of characters 0 to 7.
    for (int i = 0; i < 8; ++i)
        characterNames[i] = text(27 + i);
}

// Fills the three rows from the mode's own score and character keys and marks the row of this run.
// It needs the row labels, the marker and characterNames to exist already.
void CMOXGameOverScene::ShowHighScores()
{
    using namespace ProfileKeys;
    const bool isEndless = endless();
    const char* const* scoreKeys = isEndless ? HighScoreEndlessKeys : HighScoreArcadeKeys;
    const char* const* characterKeys = isEndless ? HighScoreEndlessCharacterKeys : HighScoreArcadeCharacterKeys;
    const int current = readInt(KeyOfCurrentScore);
    const eng::Vec2 origin(CMOXGameUtils::getShownRect().getMinX(), 0);
    const float vw = CMOXGameUtils::getShownRect().size.width;
    bool marked = false;
    bool wide = false;
    for (int i = 0; i < 3; ++i) {
        const int score = readInt(scoreKeys[i]);
        // A damaged store may name a character that does not exist.
        const int who = std::clamp(readInt(characterKeys[i]), 0, 7);
        rowNames[i]->setString(characterNames[who]);
        // Endless rows show a plain score, arcade rows a distance with "m" after it.
        rowScores[i]->setString(withNumber(isEndless ? "%d" : "%dm", score));
        // An empty place hides its name and score, except in the top row, which shows even a score
        // of 0. The row letters are not touched.
        const bool shown = i == 0 || score != 0;
        rowNames[i]->setVisible(shown);
        rowScores[i]->setVisible(shown);
        wide = wide || rowNames[i]->getContentSize().width > 0.4f * vw;
        // Only the first match is marked, so equal scores do not move the star: with 500, 300, 300
        // and a run of 300 it stands at the second row.
        if (!marked && score == current && rankMarker && rankLabel) {
            marked = true;
            const eng::Vec2 at(origin.x + 0.93f * vw, rowLetters[i]->getPositionY());
            rankMarker->setPosition(at);
            rankMarker->setVisible(true);
            rankLabel->setString(rowLetters[i]->getString());
            rankLabel->setPosition({at.x, at.y + rankMarker->getContentSize().height / 2 + 15});
            rankLabel->setVisible(true);
        }
    }
    // One wide name halves all three, so the column keeps a single text size.
    if (wide)
        for (auto& name : rowNames)
            name->setScale(0.5f);
}

void CMOXGameOverScene::HighlightCurrentScore()
{
    const int rank = CMOXScores::getSharedScores()->getCurrentHighScore();
    // Ranks count from 1, the rows from 0: rank 2 animates row 1. A rank outside 1 to 3 means the
    // run has no row, and nothing is animated.
    if (rank < 1 || rank > 3)
        return;
    const int r = rank - 1;
    // A function rather than one shared action, so that every label runs an object of its own.
    auto blink = [] {
        return eng::RepeatForever::create(
            eng::Sequence::create(eng::FadeIn::create(0.1f), eng::DelayTime::create(0.7f), eng::FadeOut::create(0.2f)));
    };
    // One round lasts 0.1 + 0.2 + 0.7 = 1 second, the same as a blink, which keeps the two in step
    // on the letter and the score.
    auto pulse = [] {
        return eng::RepeatForever::create(eng::Sequence::create(
            eng::ScaleTo::create(0.1f, 1.1f), eng::ScaleTo::create(0.2f, 1.0f), eng::DelayTime::create(0.7f)));
    };
    for (eng::Label* label : {rowLetters[r].get(), rowScores[r].get()}) {
        label->runAction(blink());
        label->runAction(pulse());
    }
    rowNames[r]->runAction(blink());
    // Names change by a factor and not to a fixed size, because ShowHighScores() may have halved
    // them. A name at 0.5 goes to 0.55 and back to 0.5, where a ScaleTo ending at 1.0 would undo
    // the halving. For Japanese the factor is below 1, so the name shrinks instead of growing.
    eng::ScaleBy* grow = eng::ScaleBy::create(0.1f, language() == kLanguageJapanese ? 0.88f : 1.1f);
    rowNames[r]->runAction(
        eng::RepeatForever::create(eng::Sequence::create(grow, grow->reverse(), eng::DelayTime::create(0.7f))));
}

// Endless runs submit their score to one board, arcade runs their distance to the board of the
// stage played. The distance comes from the store, so this has to run before UpdateUserDefaults()
// clears it.
void CMOXGameOverScene::updateLeaderboard()
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (endless()) {
        CMOXLeaderboard::submitScoreEndless(readInt(ProfileKeys::KeyOfCurrentScore));
        return;
    }
    const int distance = readInt(ProfileKeys::CurrentDistance);
    switch (manager->getArcadeTheme()) {
    case ThemePirate:
        CMOXLeaderboard::submitScorePirateShip(distance);
        break;
    case ThemeStoneAge:
        CMOXLeaderboard::submitScoreStoneAge(distance);
        break;
    case ThemeEgyptianDesert:
        CMOXLeaderboard::submitScoreEgyptianDesert(distance);
        break;
    case ThemeFoodFactory:
        CMOXLeaderboard::submitScoreFoodFactory(distance);
        break;
    case ThemeFuturisticCity:
        CMOXLeaderboard::submitScoreFuturisticCity(distance);
        break;
    default:
        // A stage without a case here submits nothing and only leaves a line in the log; a new
        // stage needs its own case.
        eng::log("game over: stage %d has no leaderboard", static_cast<int>(manager->getArcadeTheme()));
        break;
    }
}

void CMOXGameOverScene::UpdateUserDefaults()
{
    using namespace ProfileKeys;
    // The amount is kept in the member because the key is cleared two lines down and
    // updateAchievements() still needs it. Clearing also stops double counting: a total of 120 and
    // a run of 30 give 150, and a later build of the screen adds 0.
    runCookies = readInt(CurrentBobbinCoins);
    store().setIntegerForKey(TotalBobbinCoins, saturatingAdd(readInt(TotalBobbinCoins), runCookies));
    store().setIntegerForKey(CurrentBobbinCoins, 0);
    runLasagnas = readInt(CurrentLasagnas);
    store().setIntegerForKey(Lasagnas, saturatingAdd(readInt(Lasagnas), runLasagnas));
    store().setIntegerForKey(CurrentLasagnas, 0);
    store().setIntegerForKey(TotalDistance, saturatingAdd(readInt(TotalDistance), readInt(CurrentDistance)));
    store().setIntegerForKey(CurrentDistance, 0);
}

void CMOXGameOverScene::UpdateCoins()
{
    if (currencyLabel)
        currencyLabel->setString(
            withNumber("%d", readInt(endless() ? ProfileKeys::Lasagnas : ProfileKeys::TotalBobbinCoins)));
}

void CMOXGameOverScene::UpdateGameCenterAchievementValues()
{
    using namespace ProfileKeys;
    const CMOXScores* s = CMOXScores::getSharedScores();
    const bool isEndless = endless();
    const char* played = isEndless ? PlayEndlessMode : PlayArcadeMode;
    if (!store().getBoolForKey(played, false))
        store().setBoolForKey(played, true);

    static constexpr int kCurrencyLimits[4] = {999, 9999, 49999, 99999};
    // Each currency counter adds up over the runs until it passes its limit and then stays put. A
    // counter at 990 plus 30 becomes 1020, which is above 999, so it is no longer written.
    for (int i = 0; i < 4; ++i) {
        if (readInt(CookieAchievementKeys[i]) <= kCurrencyLimits[i])
            store().setIntegerForKey(CookieAchievementKeys[i],
                                     saturatingAdd(readInt(CookieAchievementKeys[i]), s->getNumberOfCoins()));
        if (readInt(LasagnaAchievementKeys[i]) <= kCurrencyLimits[i])
            store().setIntegerForKey(LasagnaAchievementKeys[i],
                                     saturatingAdd(readInt(LasagnaAchievementKeys[i]), s->getLasagnas()));
    }
    static constexpr int kDistanceLimits[3] = {999, 1999, 4999};
    // Distances are not added up: each counter keeps the longest single run until it passes its
    // limit. With 700 stored, a run of 1200 replaces it, and that first counter is then finished.
    for (int i = 0; i < 3; ++i) {
        const int value = readInt(DistanceAchievementKeys[i]);
        if (value <= kDistanceLimits[i] && s->getCurrentDistance() >= value)
            store().setIntegerForKey(DistanceAchievementKeys[i], s->getCurrentDistance());
    }
    if (isEndless) {
        static constexpr int kScoreLimits[3] = {9999, 49999, 99999};
        const int score = readInt(KeyOfCurrentScore);
        // As with distances, the best single score is kept, and only endless runs count towards
        // it.
        for (int i = 0; i < 3; ++i) {
            const int value = readInt(EndlessScoreAchievementKeys[i]);
            if (value <= kScoreLimits[i] && score > value)
                store().setIntegerForKey(EndlessScoreAchievementKeys[i], score);
        }
    }
}

void CMOXGameOverScene::updateAchievements()
{
    CMOXMissionManager* missions = CMOXMissionManager::sharedManager();
    for (int i = 0; i < AchievementCount; ++i) {
        const float percent = missions->getPercentOfGameCenterAchievement(i);
        // Nothing here remembers earlier unlocks, so the unlock call of a finished achievement is
        // repeated each time the screen is built.
        if (percent >= 100) {
            kUnlock[i]();
        } else if (i >= AchievementCollect1000Cookies && i <= AchievementCollect100000Lasagnas) {
            // Even numbers count cookies, odd ones lasagnas.
            const bool cookies = (i - AchievementCollect1000Cookies) % 2 == 0;
            // Progress is reported as this run's amount, not as the total, and a run that brought
            // nothing makes no call. An offset of 3 is odd, so it passes the lasagnas to
            // kProgress[3]. That table must keep the order of the achievement numbers.
            const int amount = cookies ? runCookies : runLasagnas;
            if (amount != 0)
                kProgress[i - AchievementCollect1000Cookies](amount);
        }
    }
}

void CMOXGameOverScene::ShowShopTutorial()
{
    // Leaves the boost button as the only way on; pressing it runs BoostButtonCallback(), which
    // lifts the lock again.
    LockButtonsExceptParameter(boostButton.get());
    CMOXTutorialLayer* overlay = CMOXGameManager::sharedGameManager()->getTutorialLayerForFirstShopScene();
    if (!overlay)
        return;
    // The overlay comes from the game manager and may still hang under another parent. A node can
    // have only one, so it is taken off before it is added here.
    if (overlay->getParent())
        overlay->removeFromParentAndCleanup(true);
    m_tutorial = overlay;
    addChild(overlay, kTutorialZ);
    // The hint points at the boost button's picture.
    eng::Node* item = boostButton->getMenuItem();
    // The item's position is relative to its parent, so it is the parent that converts it to world
    // space.
    const eng::Vec2 at = item->getParent()->convertToWorldSpace(item->getPosition());
    overlay->ShowinstructionForShopModeMenu(at, item, this);
}

void CMOXGameOverScene::LockButtonsExceptParameter(CMOXButton* keep)
{
    // All three are disabled first and the one to keep is enabled again afterwards. With a null
    // argument everything stays locked, the back key included.
    for (CMOXButton* b : {homeButton.get(), boostButton.get(), retryButton.get()})
        b->setEnabled(false);
    m_backLocked = true;
    if (!keep)
        return;
    keep->setEnabled(true);
    // At z 120 the button is drawn above the tutorial overlay, which sits at 100.
    reorderChild(keep, kLockedButtonZ);
    keep->setTouchPriority(kLockedButtonPriority);
}

void CMOXGameOverScene::EnableButtons()
{
    for (CMOXButton* b : {homeButton.get(), boostButton.get(), retryButton.get()})
        b->setEnabled(true);
    m_backLocked = false;
}

void CMOXGameOverScene::goHome()
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    eng::Scene* before = manager->getCurrentSceneInstance();
    manager->loadScene(SceneMainMenu);
    if (manager->getCurrentSceneInstance() != before)
        return;
    // No menu to show yet.
    if (homeStandIn())
        homeStandIn()();
}

void CMOXGameOverScene::HomeButtonCallback(eng::Ref*)
{
    goHome();
}

void CMOXGameOverScene::keyBackClicked()
{
    if (!m_backLocked)
        goHome();
}

void CMOXGameOverScene::BoostButtonCallback(eng::Ref*)
{
    // The overlay is told to continue only while it is still a child of this layer; one that has
    // already been removed is just released.
    if (m_tutorial && m_tutorial->getParent() == this) {
        // The overlay's hint has been followed.
        m_tutorial->ContinuePressed();
    }
    m_tutorial = nullptr;
    // Unlocking comes before the shop is pushed, so all three buttons and the back key work on
    // return, and also when the shop cannot be opened.
    EnableButtons();
    if (!CMOXGameManager::sharedGameManager()->PushScene(SceneShopBoosters))
        eng::log("game over: the booster shop cannot be opened");
}

void CMOXGameOverScene::PlayCallback(eng::Ref*)
{
    CMOXGameManager* manager = CMOXGameManager::sharedGameManager();
    if (!endless()) {
        eng::Scene* before = manager->getCurrentSceneInstance();
        manager->loadScene(SceneCheckPointSelect);
        if (manager->getCurrentSceneInstance() != before)
            return;
        // No checkpoint screen yet: the stage again, from the checkpoint
        // reached if the player has it, else from the last one unlocked.
        const int theme = std::clamp(static_cast<int>(manager->getArcadeTheme()), 0, 4);
        const int unlocked = store().getIntegerForKey(ProfileKeys::UnlockedCheckPointKeys[theme],
                                                      ProfileKeys::UnlockedCheckPointDefault);
        // The checkpoint is held between 1 and the last one unlocked: 4 with 3 unlocked becomes 3,
        // and 0 becomes 1. The inner max matters when the store holds 0, because std::clamp
        // requires that its upper bound is not below its lower one.
        manager->setCheckPointType(std::clamp(manager->getCheckPointType(), 1, std::max(1, unlocked)));
    }
    // The button is hidden and disabled before the game loads, so a second tap cannot start
    // another load.
    retryButton->setVisible(false);
    retryButton->setEnabled(false);
    if (endless())
        manager->setGameMode(GameModeEndless);
    manager->loadGame();
}

void CMOXGameOverScene::SceneWillPop()
{
    // Reached through GameOverScene when the screen above closes; it puts this screen's music back
    // on.
    CMOXSoundManager::ShredSoundManager()->PlayBackgroundMusic(AudioScoreAndSlotMachine, true);
}
