/*
 * Produces two files in the root of the game folder: a fixed HTML help page, and a small picture
 * composed in code. The page is one literal passed to the text writer, while the picture is
 * painted from back to front into an Image and then saved as RGB. The two functions share no state
 * except the Output they are given, so they can run in either order.
 */
#include "assets/ReadMe.h"

#include "assets/Fonts.h"
#include "assets/SpaceScene.h"
#include "assets/TextArt.h"

// Nothing in the page is computed from game data. Keys, ship count, energy limits and power-up
// odds are plain text here and have to be edited by hand when the game's rules change.
void WriteReadMe(Output& out) {
    // The raw string keeps quotes and line breaks as typed. It ends at the first closing
    // parenthesis followed directly by a double quote, so the page text must not contain that
    // pair. The doctype follows the opening parenthesis at once, so that no blank line comes
    // before it.
    out.Text("readMe.html", R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Quorvane - Read Me</title>
<style>
body { background: #05060f; color: #d8e4ff; font-family: "DejaVu Sans", sans-serif; max-width: 46em; margin: 2em auto; line-height: 1.5; }
h1 { color: #8fd3ff; letter-spacing: 0.15em; }
h2 { color: #ffd35a; border-bottom: 1px solid #234; }
table { border-collapse: collapse; }
td, th { padding: 0.2em 1em 0.2em 0; text-align: left; vertical-align: top; }
kbd { background: #1b2440; border: 1px solid #3b4a78; border-radius: 3px; padding: 0 0.4em; font-family: "DejaVu Sans Mono", monospace; }
</style>
</head>
<body>
<h1>QUORVANE</h1>
<p><em>Another one of those pointless games in which you shoot asteroids.</em></p>
<p>You fly a small fighter through a campaign of six sectors of an asteroid belt. The play field wraps around at its
edges. Shoot the asteroids: big ones split into smaller ones until they are dust. A sector is cleared when no rock
is left; a briefing screen then announces the next one. You have three ships; ramming a rock damages your hull, and
when the hull is gone the ship explodes.</p>

<h2>Controls</h2>
<table>
<tr><td><kbd>Up</kbd></td><td>thrust</td></tr>
<tr><td><kbd>Left</kbd> / <kbd>Right</kbd></td><td>turn (hold <kbd>Left Shift</kbd> to turn at half speed)</td></tr>
<tr><td><kbd>Tab</kbd></td><td>boost: much faster, uses energy</td></tr>
<tr><td><kbd>Space</kbd></td><td>fire the current weapon (also skips the start, briefing and game-over screens)</td></tr>
<tr><td><kbd>1</kbd> <kbd>2</kbd> <kbd>3</kbd> <kbd>4</kbd></td><td>choose laser, flamethrower, spread gun or shockwave</td></tr>
<tr><td><kbd>Down</kbd></td><td>shield, held: rams then cost energy instead of hull (needs more than 10 energy to start)</td></tr>
<tr><td><kbd>T</kbd></td><td>slow motion, held: the world runs at an eighth of its speed, uses energy</td></tr>
<tr><td><kbd>U</kbd></td><td>self-destruct</td></tr>
<tr><td><kbd>P</kbd></td><td>pause</td></tr>
<tr><td><kbd>I</kbd></td><td>show the frame rate and free texture memory</td></tr>
<tr><td><kbd>F1</kbd></td><td>reset the display device</td></tr>
<tr><td><kbd>F12</kbd></td><td>skip to the next part of the campaign</td></tr>
<tr><td><kbd>Esc</kbd></td><td>quit (on a picture screen: skip it)</td></tr>
</table>

<h2>Weapons and power-ups</h2>
<p>The laser never runs out. The flamethrower and the spread gun use ammunition, and the shockwave fires a limited
number of rings that hit every rock around you. The weapon panel at the bottom shows the current weapon, its power
level (the green pips) and the ammunition left. Energy (the blue bar) feeds the shield, the boost and slow motion and
comes back on its own; the red bar is your hull.</p>
<p>One asteroid in ten that you shoot leaves a power-up: a letter in a spinning shell. Fly into the shell to take it.
A blue shell gives ammunition: <b>F</b> flamethrower, <b>S</b> spread gun, <b>B</b> one more shockwave, <b>X</b> an
extra ship. A golden shell upgrades the weapon of its letter (<b>L</b> is the laser). Tougher, armoured rocks are
worth more points.</p>

<h2>The launcher</h2>
<p>Start <b>Launcher</b> from the game folder. Pick a screen resolution in the list and tick <b>Fullscreen</b> to play
full screen, then press <b>Play Quorvane !</b>: the choice is saved in <code>data/config.xml</code> and the game
starts. <b>Read Me !</b> opens this page.</p>
</body>
</html>
)");
}

// Uses the same nebula colours, planet colours and planet seed as the start screen, so the two
// pictures look related; a change of palette there should be repeated here.
void MakeLauncherPicture(Output& out) {
    const int w = 160, h = 200;
    Image image(w, h);
    SkyStyle sky;
    sky.seed = 31;
    sky.nebulaA = MakeRgb(0.35f, 0.1f, 0.55f);
    sky.nebulaB = MakeRgb(0.05f, 0.35f, 0.6f);
    sky.nebula = 0.8f;
    sky.nebulaScale = 1.5f;
    sky.stars = 1.4f;
    PaintSky(image, sky);
    PlanetStyle planet;
    // Centre (110, 190) with radius 80 puts the planet's top at row 110 and lets it run off the
    // right and bottom edges, which leaves the upper half free for the lettering.
    planet.cx = 110;
    planet.cy = 190;
    planet.radius = 80;
    planet.dark = MakeRgb(0.1f, 0.1f, 0.3f);
    planet.light = MakeRgb(0.55f, 0.5f, 0.85f);
    planet.atmosphere = MakeRgb(0.6f, 0.5f, 1.0f);
    planet.seed = 3;
    PaintPlanet(image, planet);
    PaintRock(image, 35, 120, 18, 5, MakeRgb(0.75f, 0.65f, 0.55f));
    PaintRock(image, 130, 80, 8, 6, MakeRgb(0.7f, 0.62f, 0.55f));

    // Sizes are cut down for a picture 160 pixels wide: title size 22 with glow 4 and no extra
    // letter spacing, against 136, 14 and 6 on the start screen. A longer title or wider spacing
    // can run past the edges, because nothing here measures the text.
    Font title(out.FontPath(QUORVANE_FONT_TITLE), 22);
    TitleStyle style;
    style.glowRadius = 4;
    style.spacing = 0;
    DrawTitle(image, title, w / 2, 46, "QUORVANE", style);
    Font small(out.FontPath(QUORVANE_FONT_LABEL), 10);
    DrawLine(image, small, w / 2, 64, "SHOOT. SPLIT. SURVIVE.", MakeRgb(1.0f, 0.85f, 0.4f), true, 1);
    image.Clamp();
    out.Png("launcher.png", image, PngChannels::Rgb);
}
