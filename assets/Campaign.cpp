/*
 * Holds the campaign as literal tables and serves them through accessors that build a table on
 * first call and then return a reference to that same object. Sky and Planet turn positional
 * arguments into style structs, so a whole level or screen fits in one nested initialiser.
 * MakeOrder weaves the two tables together by index: screen 0 opens, and screen i + 1 follows
 * level i. That pairing needs exactly one more picture screen than levels, at present 7 against 6.
 */
#include "assets/Campaign.h"

namespace {

// Packs one sky into a SkyStyle so that a table row stays a single expression. Arguments are
// matched by position alone: the three colours share a type, as do the last three floats, so a
// swapped pair still compiles. The tables give every sky its own seed, 101 to 606 for levels and
// 701 to 707 for screens.
SkyStyle Sky(uint32_t seed, Rgba deep, Rgba a, Rgba b, float nebula, float scale, float stars) {
    SkyStyle s;
    s.seed = seed;
    s.deep = deep;
    s.nebulaA = a;
    s.nebulaB = b;
    s.nebula = nebula;
    s.nebulaScale = scale;
    s.stars = stars;
    return s;
}

// Does for a planet what Sky does for a sky. ring has no default, so each row that calls this says
// outright whether its planet has one.
PlanetStyle Planet(float cx, float cy, float radius, Rgba dark, Rgba light, Rgba atmosphere, float bands,
                   uint32_t seed, bool ring) {
    PlanetStyle p;
    p.cx = cx;
    p.cy = cy;
    p.radius = radius;
    p.dark = dark;
    p.light = light;
    p.atmosphere = atmosphere;
    p.bands = bands;
    p.seed = seed;
    p.ring = ring;
    return p;
}

// Each row fills a LevelSpec in member order and ends with its asteroids as {mass, type} pairs:
// {30, 1} is a rock of mass 30 and type 1. Masses run from 25 to 90, inside the limit AsteroidSpec
// sets. A level without a planet still needs PlanetStyle{} in its row, because the asteroids after
// it are matched by position; the false before it keeps that style from being painted. A row's
// position is the index that CampaignEntry and MakeLevelBackground use.
std::vector<LevelSpec> MakeLevels() {
    // Backgrounds stay dark (the rocks and the ship must stand out) and keep
    // their features in the top three quarters, which is all a 4:3 screen
    // shows of the square picture.
    return {
        {"level1.xml", "SECTOR 1 - THE OUTER BELT", "bg_belt.png",
         Sky(101, MakeRgb(0.01f, 0.012f, 0.03f), MakeRgb(0.12f, 0.16f, 0.45f), MakeRgb(0.35f, 0.12f, 0.4f), 0.45f, 2.5f, 1.0f),
         true, Planet(860, 150, 120, MakeRgb(0.12f, 0.2f, 0.35f), MakeRgb(0.55f, 0.65f, 0.8f), MakeRgb(0.4f, 0.6f, 1.0f), 7, 5, false),
         {{45, 0}, {40, 0}, {35, 0}, {30, 1}}},
        {"level2.xml", "SECTOR 2 - IRON FIELDS", "bg_iron.png",
         Sky(202, MakeRgb(0.02f, 0.01f, 0.015f), MakeRgb(0.45f, 0.12f, 0.06f), MakeRgb(0.5f, 0.3f, 0.1f), 0.45f, 3.0f, 0.9f),
         true, Planet(170, 620, 200, MakeRgb(0.25f, 0.08f, 0.04f), MakeRgb(0.8f, 0.45f, 0.25f), MakeRgb(1.0f, 0.5f, 0.3f), 9, 8, true),
         {{50, 1}, {45, 1}, {40, 2}, {35, 0}, {30, 2}}},
        {"level3.xml", "SECTOR 3 - THE FROZEN DRIFT", "bg_frost.png",
         Sky(303, MakeRgb(0.005f, 0.015f, 0.03f), MakeRgb(0.1f, 0.35f, 0.45f), MakeRgb(0.3f, 0.5f, 0.65f), 0.4f, 2.2f, 1.2f),
         true, Planet(780, 540, 90, MakeRgb(0.3f, 0.4f, 0.5f), MakeRgb(0.85f, 0.92f, 1.0f), MakeRgb(0.7f, 0.9f, 1.0f), 4, 12, false),
         {{55, 4}, {45, 3}, {40, 3}, {35, 2}, {30, 4}, {25, 2}}},
        {"level4.xml", "SECTOR 4 - THE EMERALD RIFT", "bg_rift.png",
         Sky(404, MakeRgb(0.005f, 0.02f, 0.015f), MakeRgb(0.05f, 0.4f, 0.25f), MakeRgb(0.1f, 0.25f, 0.45f), 0.5f, 3.5f, 1.0f),
         false, PlanetStyle{},
         {{60, 5}, {50, 6}, {45, 4}, {40, 5}, {30, 3}, {25, 6}}},
        {"level5.xml", "SECTOR 5 - THE FORGE", "bg_forge.png",
         Sky(505, MakeRgb(0.02f, 0.008f, 0.005f), MakeRgb(0.6f, 0.2f, 0.03f), MakeRgb(0.55f, 0.05f, 0.15f), 0.55f, 2.8f, 0.8f),
         true, Planet(260, 200, 150, MakeRgb(0.15f, 0.03f, 0.02f), MakeRgb(0.95f, 0.4f, 0.1f), MakeRgb(1.0f, 0.35f, 0.1f), 12, 21, false),
         {{70, 7}, {55, 6}, {50, 5}, {40, 7}, {35, 6}, {30, 5}, {25, 7}}},
        {"level6.xml", "SECTOR 6 - HEART OF THE STORM", "bg_storm.png",
         Sky(606, MakeRgb(0.015f, 0.005f, 0.03f), MakeRgb(0.45f, 0.08f, 0.55f), MakeRgb(0.1f, 0.45f, 0.7f), 0.6f, 3.2f, 1.1f),
         false, PlanetStyle{},
         {{90, 8}, {65, 7}, {50, 8}, {45, 6}, {40, 7}, {35, 8}, {30, 6}, {25, 5}}},
    };
}

// Rows must stay in step with MakeLevels: a new level needs a new row here at the matching place.
// Each sector screen repeats the two nebula colours of the level it announces, so a change to a
// level's palette has to be made here too. Unlike LevelSpec there is no flag to leave the planet
// out, so every row describes one.
std::vector<PictureScreenSpec> MakePictureScreens() {
    // Shared by the briefing and the victory screen, the two that announce no sector.
    const Rgba deepBlue = MakeRgb(0.01f, 0.01f, 0.03f);
    return {
        {"intro.png", "MISSION BRIEFING", "THE QUORVANE RUN",
         {"The Quorvane belt has drifted into the shipping lanes.",
          "Six sectors of rock stand between the colonies and ruin.",
          "Fly in, break every asteroid, and keep your hull in one piece.",
          "Big rocks split in two - keep shooting until nothing is left."},
         Sky(701, deepBlue, MakeRgb(0.2f, 0.15f, 0.5f), MakeRgb(0.1f, 0.35f, 0.55f), 0.55f, 2.5f, 1.0f),
         Planet(780, 560, 160, MakeRgb(0.1f, 0.18f, 0.35f), MakeRgb(0.5f, 0.65f, 0.85f), MakeRgb(0.4f, 0.6f, 1.0f), 6, 31, false)},
        {"sector2.png", "SECTOR 1 CLEARED", "NEXT: THE IRON FIELDS",
         {"Iron-rich rocks ahead. Their red crust takes more punishment.",
          "Shot rocks sometimes leave a power-up: fly through its shell.",
          "F refills the flamethrower, S the spread gun, B a shockwave.",
          "A brighter golden shell upgrades the weapon instead."},
         Sky(702, MakeRgb(0.02f, 0.01f, 0.01f), MakeRgb(0.45f, 0.12f, 0.06f), MakeRgb(0.5f, 0.3f, 0.1f), 0.5f, 3.0f, 0.9f),
         Planet(200, 600, 180, MakeRgb(0.25f, 0.08f, 0.04f), MakeRgb(0.8f, 0.45f, 0.25f), MakeRgb(1.0f, 0.5f, 0.3f), 9, 32, true)},
        {"sector3.png", "SECTOR 2 CLEARED", "NEXT: THE FROZEN DRIFT",
         {"Ice and basalt: tougher shells, slower to crack.",
          "Hold DOWN for the shield - it drinks energy, but rams",
          "then cost energy instead of hull. TAB boosts, T slows time.",
          "Energy comes back on its own. Watch the blue bar."},
         Sky(703, MakeRgb(0.005f, 0.015f, 0.03f), MakeRgb(0.1f, 0.35f, 0.45f), MakeRgb(0.3f, 0.5f, 0.65f), 0.5f, 2.2f, 1.2f),
         Planet(800, 580, 120, MakeRgb(0.3f, 0.4f, 0.5f), MakeRgb(0.85f, 0.92f, 1.0f), MakeRgb(0.7f, 0.9f, 1.0f), 4, 33, false)},
        {"sector4.png", "SECTOR 3 CLEARED", "NEXT: THE EMERALD RIFT",
         {"Scanners read green mineral rock and something worse:",
          "violet lodestones that pull your ship towards them.",
          "Keep moving, and keep the thrusters ready.",
          "Press 4 for the shockwave when they close in."},
         Sky(704, MakeRgb(0.005f, 0.02f, 0.015f), MakeRgb(0.05f, 0.4f, 0.25f), MakeRgb(0.1f, 0.25f, 0.45f), 0.55f, 3.5f, 1.0f),
         Planet(230, 560, 140, MakeRgb(0.03f, 0.15f, 0.1f), MakeRgb(0.3f, 0.8f, 0.55f), MakeRgb(0.3f, 1.0f, 0.6f), 8, 34, false)},
        {"sector5.png", "SECTOR 4 CLEARED", "NEXT: THE FORGE",
         {"Armoured rocks: dark plated hulls that shrug off lasers.",
          "Upgrade your weapons whenever a golden shell drifts by.",
          "Armour pays: the tougher the rock, the higher the score."},
         Sky(705, MakeRgb(0.02f, 0.008f, 0.005f), MakeRgb(0.6f, 0.2f, 0.03f), MakeRgb(0.55f, 0.05f, 0.15f), 0.6f, 2.8f, 0.8f),
         Planet(780, 600, 170, MakeRgb(0.15f, 0.03f, 0.02f), MakeRgb(0.95f, 0.4f, 0.1f), MakeRgb(1.0f, 0.35f, 0.1f), 12, 35, false)},
        {"sector6.png", "SECTOR 5 CLEARED", "NEXT: HEART OF THE STORM",
         {"The core of the belt. Glowing rocks of pure energy,",
          "armour all around, and the lodestones are back.",
          "This is the last sector. Give it everything."},
         Sky(706, MakeRgb(0.015f, 0.005f, 0.03f), MakeRgb(0.45f, 0.08f, 0.55f), MakeRgb(0.1f, 0.45f, 0.7f), 0.65f, 3.2f, 1.1f),
         Planet(512, 700, 230, MakeRgb(0.15f, 0.05f, 0.25f), MakeRgb(0.6f, 0.4f, 0.9f), MakeRgb(0.7f, 0.4f, 1.0f), 10, 36, true)},
        {"victory.png", "ALL SECTORS CLEARED", "VICTORY",
         {"The lanes are open and the colonies are safe.",
          "Your score stands. Fly the run again to beat it!"},
         Sky(707, deepBlue, MakeRgb(0.15f, 0.3f, 0.6f), MakeRgb(0.5f, 0.3f, 0.1f), 0.6f, 2.4f, 1.3f),
         Planet(512, 640, 200, MakeRgb(0.1f, 0.25f, 0.2f), MakeRgb(0.5f, 0.8f, 0.7f), MakeRgb(0.5f, 0.9f, 1.0f), 5, 37, false)},
    };
}

// Reads Levels(), which builds that table if it does not exist yet. MakeLevels must not ask for
// CampaignOrder() in return, since re-entering the initialisation of a static local is undefined
// behaviour.
std::vector<CampaignEntry> MakeOrder() {
    // Briefing, then each level followed by the screen that announces the
    // next one; the victory screen closes the run.
    std::vector<CampaignEntry> order;
    const int levels = static_cast<int>(Levels().size());
    // With six levels the result has 13 entries: screen 0, level 0, screen 1, level 1 and so on to
    // level 5, screen 6.
    order.push_back({false, 0});
    for (int i = 0; i < levels; ++i) {
        order.push_back({true, i});
        order.push_back({false, i + 1});
    }
    return order;
}

}  // namespace

// The static local lives until the program ends, so callers may keep the reference.
const std::string& CampaignName() {
    static const std::string name = "The Quorvane Run";
    return name;
}

// Used both for the campaign attribute in config.xml and for the path the file is written to, so
// the two follow a change here together.
const std::string& CampaignFile() {
    static const std::string file = "campaign.xml";
    return file;
}

// Initialising a static local is thread-safe, which matters because generator jobs call these
// accessors from several threads. The vector is const afterwards, so references to its rows stay
// valid.
const std::vector<LevelSpec>& Levels() {
    static const std::vector<LevelSpec> levels = MakeLevels();
    return levels;
}

// Built on demand like Levels(); a row's position here is what CampaignEntry::index means when
// level is false.
const std::vector<PictureScreenSpec>& PictureScreens() {
    static const std::vector<PictureScreenSpec> screens = MakePictureScreens();
    return screens;
}

const std::vector<CampaignEntry>& CampaignOrder() {
    static const std::vector<CampaignEntry> order = MakeOrder();
    return order;
}
