// The game's shared enumerations. Their values are fixed: data files, the
// profile store and switch statements all over the game rely on them.
#pragma once

// Screens, opened through the game manager's scene switching.
enum ESceneType {
    SceneTitle = 0,
    SceneMainMenu = 1,
    SceneProfile = 2,
    SceneStageSelect = 3,
    SceneCheckPointSelect = 4,
    SceneGameOver = 5,
    SceneSettings = 6,
    SceneShop = 7,
    SceneMissions = 8,
    SceneDailyChallenge = 9,
    SceneStoryBoard = 10,
    // The numbering has gaps at 11, 13 and 15, so the values cannot be walked one by one or used
    // as a count of screens.
    SceneSlotMachine = 12,
    SceneShopBoosters = 14,
    SceneGameplay = 16,
};

// Both values are real modes, so a variable cleared to zero already means Endless.
enum EGameModes {
    GameModeEndless = 0,
    GameModeArcade = 1,
};

// Counted from 0, unlike the checkpoints below, which start at 1.
enum EArcadeThemes {
    ThemePirate = 0,
    ThemeStoneAge = 1,
    ThemeEgyptianDesert = 2,
    ThemeFoodFactory = 3,
    ThemeFuturisticCity = 4,
};

// There is no "none" value: zero is Mungo, and the valid range is 0 to 7.
enum ECharacterType {
    CharacterMungo = 0,
    CharacterRusko = 1,
    CharacterPipkin = 2,
    CharacterHank = 3,
    CharacterDottie = 4,
    CharacterBarley = 5,
    CharacterNimbo = 6,
    CharacterBobbin = 7,
};

// 1-based checkpoint of a stage (1 to 10).
using ECheckPointType = int;

// Meals of the daily challenge; 2 and 3 are never produced by a name.
enum EFoodItemType {
    // Zero stands for no meal; the named meals are 1 and then 4 to 28.
    FoodNone = 0,
    FoodCheeseburger = 1,
    FoodStrawberrySundae = 4,
    FoodCoffee = 5,
    FoodBlueberryMuffin = 6,
    FoodSausageRoll = 7,
    FoodCheeseCake = 8,
    FoodBorschSoup = 9,
    FoodSaladBowl = 10,
    FoodMeatloaf = 11,
    FoodSpagettiBowl = 12,
    FoodOrangeJuice = 13,
    FoodSunnyEggs = 14,
    FoodSausage = 15,
    FoodToast = 16,
    FoodGrapeFanta = 17,
    FoodChocolateDonut = 18,
    FoodHandfulSkittles = 19,
    FoodChipsBag = 20,
    FoodCokeCan = 21,
    FoodPretzel = 22,
    FoodHotDog = 23,
    FoodFries = 24,
    FoodAppleJuice = 25,
    FoodBananaBread = 26,
    FoodApple = 27,
    FoodPbjSandwich = 28,
};

// Tile "type" property of the level maps. 0: no type; -1: an unknown word.
enum EPlatformType {
    // Negative, so a value of this type must be checked before it serves as an array index.
    PlatformUnknown = -1,
    PlatformNone = 0,
    PlatformPlain = 1,
    PlatformAppear = 2,
    PlatformMove = 3,
    PlatformDisappear = 4,
    PlatformBreak = 5,
    PlatformInterval = 6,
    PlatformIce = 7,
    PlatformSand = 8,
    // The belts come in pairs, left before right: 9 and 10 for turbo, 11 and 12 for the plain
    // ones.
    PlatformTurboBeltLeft = 9,
    PlatformTurboBeltRight = 10,
    PlatformBeltLeft = 11,
    PlatformBeltRight = 12,
    PlatformLadder = 13,
    PlatformItemCoin = 14,
    PlatformItemTwoByTwoFirst = 15,
    PlatformItemTwoByTwoSecond = 16,
    PlatformItemBox = 17,
    PlatformTunnel = 18,
    PlatformTunnelButton = 19,
    PlatformTunnelDoor = 20,
};

// Tile "posType" property.
enum ETilePositionType {
    // Not interchangeable with EEdgeTileType below: 2 is the middle here but the last tile there,
    // and 3 is the right here but an inner tile there.
    TilePositionNone = 0,
    TilePositionLeft = 1,
    TilePositionMiddle = 2,
    TilePositionRight = 3,
};

// Where a tile sits in its horizontal run.
enum EEdgeTileType {
    EdgeNone = 0,
    EdgeFirst = 1,
    EdgeLast = 2,
    EdgeInner = 3,
};

// Right comes before left, the reverse of ETilePositionType, so the two must not be cast into each
// other.
enum ECharacterDirection {
    DirectionNone = 0,
    DirectionRight = 1,
    DirectionLeft = 2,
};

// Numbered apart from EIngameItemType: Superman is 3 here and 6 there, the anchor 4 here and 7
// there. The values 5 and 6 are not used.
enum EPowerOnStateType {
    PowerOnNone = 0,
    PowerOnPogoStick = 1,
    PowerOnJetPack = 2,
    PowerOnSuperman = 3,
    PowerOnAnchor = 4,
    PowerOnTrap = 7,
};

// Each value is a separate bit, so several fit into one integer: obstacles and boosters together
// are 1 | 4 = 5. A new kind needs the next free bit, 8. No bit set means that none is disabled.
enum EDisableContactType {
    DisableContactObstacles = 1,
    DisableContactCollectables = 2,
    DisableContactBoosters = 4,
};

// Numbered independently of the gifts in EMystryGiftType: the atomic blast is 2 here and 6 there.
enum ERevivalTypes {
    RevivalNone = 0,
    RevivalExtraLife = 1,
    RevivalAtomicBlast = 2,
    RevivalSmallBlast = 3,
    RevivalHeadStart = 4,
};

// Boosters.
// The obstacles drawn by the item spawner.
enum ERandomObstacleType {
    ObstacleNone = 0,
    ObstacleEnemy = 1,
    ObstacleTrap = 2,
    ObstacleBox = 3,
};

enum EIngameItemType {
    ItemNone = 0,
    ItemExtremePogoStick = 1,
    ItemToyCar = 2,
    ItemUSDollar = 3,
    ItemDucky = 4,
    ItemIceCube = 5,
    ItemSuperman = 6,
    ItemAnchor = 7,
    ItemThunderBolt = 8,
};

// Here "none" is the last value, not zero, so a field cleared to zero holds a lotto ticket. Set it
// to GadgetNone explicitly.
enum EGadgetType {
    GadgetLottoTicket = 0,
    GadgetSneakers1 = 1,
    GadgetSneakers2 = 2,
    GadgetSneakers3 = 3,
    GadgetGravityBelt = 4,
    GadgetHamsterBall = 5,
    GadgetTurboOven = 6,
    GadgetFreePass = 7,
    GadgetTvRemote = 8,
    GadgetJetpack = 9,
    GadgetNone = 10,
};

// 0 tilt, 1 left and right buttons, 2 not yet chosen.
enum EControlType {
    // A value cleared to zero means tilt, not an open choice, so ControlNotChosen has to be stored
    // explicitly.
    ControlTilt = 0,
    ControlButtons = 1,
    ControlNotChosen = 2,
};

// The value of each prize equals its day, 1 to 5.
enum EDailyChallengePrizeType {
    PrizeNone = 0,
    PrizeCoinsDay1 = 1,
    PrizeCoinsDay2 = 2,
    PrizeCoinsDay3 = 3,
    PrizeCoinsDay4 = 4,
    PrizeMystryBoxDay5 = 5,
};

enum EMystryGiftType {
    GiftNone = 0,
    GiftSlotSpins = 1,
    GiftLasagnas = 2,
    GiftRevival = 3,
    GiftThreeRevivals = 4,
    GiftThreeSmallBlasts = 5,
    GiftAtomicBlast = 6,
};

// Sounds, by their name in "Audio/Audio.plist".
enum EAudioType {
    // Marks that no track is wanted in CMOXSoundManager; it has no name there and cannot be
    // played.
    AudioNone = 0,
    AudioGameplay = 1,
    AudioScoreAndSlotMachine = 2,
    AudioTitleAndMenu = 3,
    AudioButtonSelect = 4,
    AudioElectricute = 5,
    AudioBombRoll = 6,
    AudioBombExplode = 7,
    AudioBreakingFloor = 8,
    AudioFall = 9,
    AudioBurn = 10,
    AudioCar = 11,
    AudioSpeedWalk = 12,
    AudioCollectCookie = 13,
    AudioCollectLasagnas = 14,
    AudioPurchase = 15,
    AudioStickyFloor = 16,
    AudioBlackHole = 17,
    AudioLadderSlide = 18,
    AudioCountDown = 19,
    AudioDrill = 20,
    AudioSuperMan = 21,
    AudioSlidePage = 22,
    AudioSlotMachinePull = 23,
    AudioSlotMachineSpin = 24,
    AudioSlotMachineWin = 25,
    AudioRubberDuck = 26,
    AudioIceBlock = 27,
    AudioBigCookie = 28,
    AudioDollarPack = 29,
    // CMOXSoundManager sizes its arrays and checks its ranges by this last value. A sound added
    // after it must move those bounds and get a name at the same place in kNames.
    AudioGameOver = 30,
};
