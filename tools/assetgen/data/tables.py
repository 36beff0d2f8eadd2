"""Balance tables of the game data files. BALANCE.md explains the numbers."""

# ---------------------------------------------------------------------------
# Game modes. Each checkpoint: distances (run metres from the start of the
# mode) at which the block mix changes, the last one ending the checkpoint;
# the collectables spread over it (cookies in Arcade, lasagnas in Endless);
# and per block name the bag weights for each of those stretches. Every
# stretch's weights add up to 100 so the 0..99 draw always lands in the bag.

# Block name -> number of variant files. Must match levels/blocks/<name>.txt.
BLOCKS = {
    "Plain": 6, "Ice": 6, "Mud": 6, "Blocker": 6, "Ghost": 6, "Wafer": 6,
    "Crack": 6, "Belt": 6, "Ladder": 6, "Tunnel": 6, "Mover": 6, "Mixed": 4,
}

# Arcade: ten checkpoints of 1000 m; checkpoint k introduces the kind shown in
# its checkpoint picture (checkpoint_kinds.txt) and gives it most of the bag.
ARCADE = [
    # (lasagnas, block checkpoints, {block: weights per stretch})
    (200, [300, 650, 1000], {"Plain": [100, 100, 100]}),
    (212, [1300, 1650, 2000], {"Plain": [60, 40, 30], "Ghost": [40, 60, 70]}),
    (224, [2300, 2650, 3000], {"Plain": [30, 20, 15], "Ghost": [20, 20, 20], "Ice": [50, 60, 65]}),
    (236, [3300, 3650, 4000], {"Plain": [15, 10, 10], "Ghost": [15, 15, 10], "Ice": [15, 15, 15],
                               "Blocker": [55, 60, 65]}),
    (248, [4300, 4650, 5000], {"Plain": [10, 5, 5], "Ghost": [10, 10, 10], "Ice": [10, 10, 10],
                               "Blocker": [15, 15, 15], "Mud": [55, 60, 60]}),
    (260, [5300, 5650, 6000], {"Ghost": [10, 5, 5], "Ice": [10, 10, 5], "Blocker": [10, 10, 10],
                               "Mud": [10, 10, 10], "Wafer": [35, 35, 35], "Crack": [25, 30, 35]}),
    (272, [6300, 6650, 7000], {"Ghost": [5, 5, 5], "Ice": [5, 5, 5], "Mud": [5, 5, 5], "Blocker": [10, 10, 10],
                               "Wafer": [10, 10, 10], "Crack": [10, 10, 10], "Mover": [55, 55, 55]}),
    (284, [7300, 7650, 8000], {"Ice": [5, 5, 5], "Mud": [5, 5, 5], "Blocker": [10, 10, 10],
                               "Wafer": [10, 10, 10], "Crack": [10, 10, 10], "Mover": [5, 5, 5],
                               "Belt": [55, 55, 55]}),
    (296, [8300, 8650, 9000], {"Blocker": [10, 10, 10], "Wafer": [10, 10, 10], "Crack": [10, 10, 10],
                               "Mover": [5, 5, 5], "Belt": [20, 15, 10], "Ladder": [45, 50, 55]}),
    (308, [9300, 9650, 10000], {"Wafer": [10, 10, 10], "Crack": [10, 10, 10], "Belt": [10, 10, 10],
                                "Ladder": [10, 10, 10], "Mover": [10, 10, 10], "Tunnel": [35, 30, 25],
                                "Mixed": [15, 20, 25]}),
]

# Endless: five checkpoints; the last one (every kind, 2500 m) repeats forever.
ENDLESS = [
    (45, [200, 400, 600], {"Plain": [70, 50, 40], "Ghost": [30, 30, 30], "Ice": [0, 20, 30]}),
    (70, [900, 1200, 1500], {"Plain": [20, 10, 10], "Ghost": [20, 15, 10], "Ice": [20, 15, 10],
                             "Blocker": [20, 25, 25], "Mud": [20, 20, 25], "Wafer": [0, 15, 20]}),
    (115, [2000, 2500, 3000], {"Ice": [10, 5, 5], "Blocker": [15, 15, 10], "Mud": [15, 10, 10],
                              "Wafer": [20, 15, 15], "Crack": [20, 20, 20], "Mover": [10, 15, 15],
                              "Belt": [10, 20, 25]}),
    (150, [3500, 4000, 4500, 5000], {"Blocker": [10, 10, 10, 5], "Wafer": [10, 10, 10, 10],
                                     "Crack": [15, 15, 10, 10], "Belt": [20, 15, 15, 15],
                                     "Mover": [10, 15, 20, 25], "Ladder": [25, 20, 20, 20],
                                     "Tunnel": [10, 15, 15, 15]}),
    (190, [5500, 6000, 6500, 7000, 7500], {"Ghost": [5] * 5, "Ice": [5] * 5, "Mud": [5] * 5,
                                           "Blocker": [10] * 5, "Wafer": [10] * 5, "Crack": [10] * 5,
                                           "Belt": [10] * 5, "Mover": [10] * 5, "Ladder": [10] * 5,
                                           "Tunnel": [10] * 5, "Mixed": [15] * 5}),
]

# Lasagnas to unlock each checkpoint, per Arcade stage (checkpoint 1 is free).
CHECKPOINT_BASE_PRICES = [0, 20, 40, 60, 90, 120, 160, 200, 250, 300]
STAGES = [("Pirate", 1.0), ("StoneAge", 1.25), ("Egyptian", 1.5), ("FoodFactory", 1.75), ("Futuristic", 2.0)]

# ---------------------------------------------------------------------------
# Item spawning: booster name -> (from metres, up to metres, weight).
BOOSTER_SPAWNING = [
    ("Thunderbolt", 100, 100000, 14),
    ("Toycar", 100, 100000, 14),
    ("Duck", 150, 100000, 12),
    ("Pogostick", 200, 100000, 12),
    ("Dollar", 250, 100000, 10),
    ("Icecube", 300, 100000, 10),
    ("Anchor", 400, 100000, 8),
    ("Superman", 500, 100000, 8),
]

# Obstacles: (from metres, {obstacle: weight}); the first entry applies from
# the very first obstacle (100 to 150 m).
OBSTACLE_SPAWNING = [
    (0, {"Enemy": 0, "Trap": 2, "Box": 8}),
    (600, {"Enemy": 1, "Trap": 4, "Box": 7}),
    (1500, {"Enemy": 1, "Trap": 4, "Box": 6}),
    (3000, {"Enemy": 2, "Trap": 4, "Box": 5}),
    (5000, {"Enemy": 2, "Trap": 5, "Box": 5}),
]

# ---------------------------------------------------------------------------
# Gadgets: key -> (title, image, description, [(value, cookies, level text) x 3]).
# Gadgets bought in one go (lotto ticket, gravity belt, turbo oven, free pass)
# pay the "Level1" price and go straight to level 3.
GADGETS = [
    ("LottoTicket", "Lotto Ticket", "lotto_ticket.png",
     "More luck on the slot machine after every Endless run.",
     [(1, 5000, "A lucky ticket for every spin."), (1, 5000, "A lucky ticket for every spin."),
      (1, 5000, "A lucky ticket for every spin.")]),
    ("Sneakers1", "Sneakers 1", "sneakers-1- slow_surface.png",
     "Grippy soles: walk faster through mud.",
     [(20, 800, "Mud slows you 20% less."), (35, 2000, "Mud slows you 35% less."),
      (50, 4500, "Mud slows you 50% less.")]),
    ("Sneakers2", "Sneakers 2", "sneakers-2-icy_surface.png",
     "Spiked soles: keep control on ice.",
     [(20, 800, "20% better grip on ice."), (35, 2000, "35% better grip on ice."),
      (50, 4500, "50% better grip on ice.")]),
    ("Sneakers3", "Sneakers 3", "sneakers-3-moving_platform.png",
     "Heavy soles: conveyor belts push you less.",
     [(20, 1000, "Belts push you 20% less."), (30, 2500, "Belts push you 30% less."),
      (40, 5000, "Belts push you 40% less.")]),
    ("GravityBelt", "Gravity Belt", "gravity_belt.png",
     "Fall faster and leave the fire far behind.",
     [(1, 6000, "Falls are faster."), (1, 6000, "Falls are faster."), (1, 6000, "Falls are faster.")]),
    ("HamsterBall", "Hamster Ball", "hamster_ball-plastic.png",
     "A ball that saves you from the fire once per run.",
     [(1, 1500, "A plastic ball."), (2, 3500, "A wired ball."), (3, 7000, "A steel ball.")]),
    ("TurboOven", "Turbo Oven", "turbo_oven.png",
     "Doubles the lasagnas you bring home from a run.",
     [(2, 8000, "Twice the lasagnas."), (2, 8000, "Twice the lasagnas."), (2, 8000, "Twice the lasagnas.")]),
    ("FreePass", "Free Pass", "free_pass.png",
     "Every secret tunnel door stands open for you.",
     [(1, 4000, "All tunnel doors open."), (1, 4000, "All tunnel doors open."),
      (1, 4000, "All tunnel doors open.")]),
    ("TvRemote", "Tv Remote", "tv_remote.png",
     "Electric barriers stay open longer.",
     [(8, 1200, "Barriers open 0.8 s longer."), (16, 3000, "Barriers open 1.6 s longer."),
      (24, 6000, "Barriers open 2.4 s longer.")]),
    ("Jetpack", "Jetpack", "jetpack.png",
     "Flies you out of the fire once per run.",
     [(100, 2000, "Flies 100 m."), (300, 4500, "Flies 300 m."), (750, 9000, "Flies 750 m.")]),
]

# Boosters: level key -> (title, image, description at level 0, 1, 2-3, prices of levels 1, 2, 3).
BOOSTERS = [
    ("ExtremePogoStick", "Jack hammer", "pogostick.png",
     "Bounce straight down through 200 m.", "Bounce through 250 m.", "Bounce through 350 m, then 500 m.",
     (500, 1500, 4000)),
    ("ToyCar", "ToyCar", "toycar.png",
     "Drive for 3 s.", "Drive for 5 s.", "Drive for 8 s, then 10 s.", (400, 1200, 3000)),
    ("USDollar", "US Dollar", "dollar.png",
     "Cookies rain for a moment.", "More cookies rain.", "A storm of cookies.", (400, 1200, 3000)),
    ("Ducky", "Ducky Swimming float", "ducky.png",
     "Float for 3 s.", "Float for 5 s.", "Float for 8 s, then 10 s.", (400, 1200, 3000)),
    ("IceCube", "IceCube", "icecube.png",
     "Freeze the world for 4 s.", "Freeze for 6 s.", "Freeze for 9 s, then 12 s.", (600, 1800, 4500)),
    ("Superman", "Superman", "superman.png",
     "Fly through everything for 3 s.", "Fly for 5 s.", "Fly for 8 s, then 10 s.", (800, 2400, 6000)),
    ("Anchor", "Anchor", "anchor.png",
     "Dive 200 m through the floors.", "Dive 250 m.", "Dive 350 m, then 500 m.", (700, 2100, 5000)),
    ("Thunder bolt", "Thunder bolt", "thunderbolt.png",
     "Run at double speed for 3 s.", "Run fast for 5 s.", "Run fast for 8 s, then 10 s.", (400, 1200, 3000)),
]

# ---------------------------------------------------------------------------
# Daily challenge: the seven meal lists (names of the meal table), the spawn
# attempts and the prizes of streak days 1 to 5.
# The game's meal table: the names a meal list may use (each has a picture).
MEAL_NAMES = [
    "cheeseburger", "coke_can", "fries", "strawberry_sundae", "coffee", "blueberry_muffin", "sausage_roll",
    "cheese_cake", "borsch_soup", "salad_bowl", "meatloaf", "spagetti_bowl", "orange_juice", "sunny_eggs",
    "sausage", "toast", "grape_fanta", "chocolate_donut", "handful_skittles", "chips_bag", "pretzel", "hot_dog",
    "apple_juice", "banana_bread", "apple", "pbj_sandwich",
]
DAILY_MEALS = [
    ["cheeseburger", "fries", "coke_can", "strawberry_sundae"],
    ["coffee", "blueberry_muffin", "orange_juice", "toast"],
    ["sausage_roll", "salad_bowl", "apple_juice", "cheese_cake"],
    ["borsch_soup", "meatloaf", "grape_fanta", "chocolate_donut"],
    ["sunny_eggs", "sausage", "toast", "orange_juice"],
    ["spagetti_bowl", "hot_dog", "handful_skittles", "pretzel"],
    ["pbj_sandwich", "apple", "banana_bread", "chips_bag"],
]
DAILY_SPAWN_RATES = [40, 60, 80, 100]
DAILY_SPAWN_DISTANCES = [150, 250, 400, 550]
# EMystryGiftType order: slot spins, 100 lasagnas, 1 revival, 3 revivals, 3 small blasts, 1 atomic blast.
MYSTERY_BOX_WEIGHTS = [25, 25, 20, 10, 12, 8]
DAILY_PRIZES = [(500, False), (750, False), (1000, False), (1500, False), (0, True)]
