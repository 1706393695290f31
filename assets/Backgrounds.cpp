/*
 * Paints one level's picture in layers, sky first, then the planet if the level has one, then the
 * vignette, and clamps it before writing the PNG.
 */
#include "assets/Backgrounds.h"

#include "assets/Campaign.h"
#include "assets/SpaceScene.h"

void MakeLevelBackground(Output& out, int index) {
    const LevelSpec& level = Levels()[index];
    {
        Image image(kScreenPictureSize, kScreenPictureSize);
        PaintSky(image, level.sky);
        if (level.planet) PaintPlanet(image, level.planetStyle);
        Vignette(image, 0.45f);
        image.Clamp();
        out.Png("textures/" + level.background, image, PngChannels::Rgb);
    }
}
