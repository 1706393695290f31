// Campaign.h - the campaign the generator ships: its levels (title,
// background, asteroids) and the picture screens between them. The data
// files, the backgrounds and the picture-screen pictures are all made from
// this one table so that they always agree.

#pragma once

#include <string>
#include <vector>

#include "assets/SpaceScene.h"

struct AsteroidSpec {
    float mass;  // radius and starting health; kept at 100 or less, since a
                 // heavier rock drops to health 10 at the first hit
    int type;    // 0 plain rock ... 7 dark armour, 8 glowing core
};

struct LevelSpec {
    std::string file;        // under data/
    std::string name;        // shown for three seconds as the level starts
    std::string background;  // under textures/
    SkyStyle sky;
    bool planet;
    PlanetStyle planetStyle;
    std::vector<AsteroidSpec> asteroids;
};

struct PictureScreenSpec {
    std::string file;   // under textures/
    std::string kicker; // small line above the title
    std::string title;
    std::vector<std::string> lines;
    SkyStyle sky;
    PlanetStyle planet;
};

// One campaign item, in play order.
struct CampaignEntry {
    bool level;  // false: a picture screen
    int index;   // into Levels() or PictureScreens()
};

const std::string& CampaignName();
const std::string& CampaignFile();  // under data/
const std::vector<LevelSpec>& Levels();
const std::vector<PictureScreenSpec>& PictureScreens();
const std::vector<CampaignEntry>& CampaignOrder();
