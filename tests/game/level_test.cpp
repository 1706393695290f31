// level_test.cpp - LoadLevel, ResetLevel and ReadAsteroid with the game's
// own meshes and textures on the scripted fake device: where asteroids
// start, their radius, health and mesh, what a reset leaves, and a level
// file that gives no document.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/MathHelpers.h"
#include "foundation/Xml.h"
#include "foundation/XmlGuard.h"
#include "game/Asteroid.h"
#include "game/EventQueue.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/Level.h"
#include "game/PlayerShip.h"
#include "game/Resources.h"
#include "game/StartingShip.h"
#include "game/TimedEvent.h"
#include "graphics/Light.h"
#include "graphics/LightSequence.h"
#include "graphics/Material.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleManager.h"
#include "graphics/RenderMode.h"
#include "graphics/Scene.h"
#include "graphics/mesh.h"
#include "platform/win32/platform.h"
#include "platform/win32/win32.h"
#include "tests/game/fake_game_device.h"
#include "tests/game/objects_fixture.h"
#include "tests/game/working_folder.h"
#include "tests/support/hostile_xml.h"

namespace {

// Masses at the bounds of the asteroid meshes, with the mesh each gets.
struct MassCase {
    float mass;
    // The address of the handle, not its value: the table is built before LoadMeshes runs, so the
    // handle is read only when a test compares meshes.
    int32_t* mesh;
};
// An upper bound belongs to the smaller mesh: 25 still gives meshAsteroid1, while 25.5 gives
// meshAsteroid2. The order matters too, since SetUp writes one asteroid for each row and the mesh
// test matches them by index.
const MassCase kMasses[] = {
    {5.0f, &meshAsteroid0},  {5.5f, &meshAsteroid1},  {25.0f, &meshAsteroid1}, {25.5f, &meshAsteroid2},
    {50.0f, &meshAsteroid2}, {65.0f, &meshAsteroid3}, {65.5f, &meshAsteroid4}, {100.0f, &meshAsteroid4},
};

class LevelTest : public objectstest::World {
protected:
    // World::SetUp has to come first because it empties engineSystems. The device comes next, then
    // the meshes, and the ship last.
    void SetUp() override {
        World::SetUp();
        for (const char* name : {"data", "textures", "models"}) folder.CopyFromGame(name);
        std::string level = "<level name=\"TEST BELT\" backgroundTexture=\"bg_belt.png\">";
        // to_string writes six decimals, such as "5.500000", which hold these masses exactly, so
        // health can later be compared without a tolerance.
        for (const MassCase& c : kMasses) level += "<asteroid mass=\"" + std::to_string(c.mass) + "\" type=\"1\"/>";
        folder.Write("data/test.xml", level + "</level>");
        XmlInitialize();
        // Message boxes are collected in alerts instead of being shown. The hook holds this
        // fixture, so TearDown must take it out again.
        platform::SetMessageBoxHook([this](const char* text, const char*) { alerts.push_back(text); });
        game = new Game();
        // The constructor of fake had already set this pointer before SetUp ran, but World::SetUp
        // cleared it.
        engineSystems.device = fake.Get();
        engineSystems.particles->SetDevice(fake.Get());
        LoadMeshes();
        ASSERT_NE(meshManager, nullptr);
        playerShip = MakeStartingShip();
        // Not 1, so that the 1 expected after LoadLevel must come from LoadLevel.
        gameState = 0;
        messageText = "";
        logText = "";
    }
    void TearDown() override {
        World::TearDown();  // the level's objects before their meshes
        delete meshManager;
        meshManager = nullptr;
        delete[] levelName;
        // Set to null as well as freed, because the title outlives a test and the test with
        // missing.xml expects none at its start.
        levelName = nullptr;
        delete[] backgroundTextureName;
        backgroundTextureName = nullptr;
        delete game;
        game = nullptr;
        platform::SetMessageBoxHook(nullptr);
        shakeActive = false;
        messageText = "";
        logText = "";
    }

    // Gives the asteroids in slot order, which callers use as the order of creation.
    static std::vector<Asteroid*> Asteroids() {
        std::vector<Asteroid*> found;
        for (int i = 0; i < scene->GetCount(); ++i) {
            SceneObject* object = nullptr;
            scene->Get(i, object);
            // The cast gives null both for an empty slot and for an object of another class, so
            // the sun, the ship and gaps are skipped.
            if (auto* asteroid = dynamic_cast<Asteroid*>(object)) found.push_back(asteroid);
        }
        return found;
    }
    static SceneObject* Slot(int i) {
        SceneObject* object = nullptr;
        scene->Get(i, object);
        return object;
    }

    WorkingFolder folder;
    FakeGameDevice fake;
    std::vector<std::string> alerts;
};

TEST_F(LevelTest, AsteroidsTakeTheirMassAsRadiusAndHealthAndTheMeshOfTheirSize) {
    LoadLevel("test.xml");
    EXPECT_EQ(gameState, 1);
    EXPECT_STREQ(levelName, "TEST BELT");
    EXPECT_STREQ(messageText.CStr(), "TEST BELT");
    auto asteroids = Asteroids();
    ASSERT_EQ(asteroids.size(), std::size(kMasses));
    for (size_t i = 0; i < asteroids.size(); ++i) {
        Asteroid* a = asteroids[i];
        const MassCase& c = kMasses[i];
        EXPECT_FLOAT_EQ(a->GetRadius(), c.mass) << c.mass;
        EXPECT_EQ(a->health, c.mass) << c.mass;
        // Meshes are compared by pointer, so the asteroid must use the very mesh the manager holds
        // under that handle.
        EXPECT_EQ(a->GetMesh(), meshManager->Get(*c.mesh)) << c.mass;
        EXPECT_STREQ(a->GetName(), "Asteroid");
        EXPECT_EQ(a->type, 1);
        EXPECT_EQ(a->GetRenderMode(), asteroidModes[1]);
        EXPECT_STREQ(a->GetMaterial().GetName(), "lit");
    }
}

TEST_F(LevelTest, EveryAsteroidStartsOnTheFieldOutsideTheCentralSquareAndStaysFlat) {
    DOM_Document document;
    ParseXml(document, "data\\test.xml", false);
    ASSERT_FALSE(document.isNull());
    DOM_NodeList elements = document.getElementsByTagName("asteroid");
    // A fixed seed gives the same 200 positions in each run, so the count of moved asteroids below
    // can't vary by chance.
    crt::srand(12345);
    // The file has only eight asteroid elements, so they are used in turn: i = 8 reads the first
    // one again.
    for (int i = 0; i < 200; ++i) ReadAsteroid(elements.item(i % elements.getLength()));
    int moved = 0;  // about one draw in five falls inside the square
    for (Asteroid* a : Asteroids()) {
        D3DXVECTOR3 p = PositionOf(a), v;
        a->GetVelocity(&v);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_FALSE(p.x > -100 && p.x < 100 && p.z > -100 && p.z < 100) << p.x << ", " << p.z;
        EXPECT_TRUE(p.x >= -250 && p.x < 250) << p.x;
        EXPECT_TRUE(p.z >= -200 && p.z < 200) << p.z;
        // An x of exactly 200 with z inside the band is taken as the mark of a moved asteroid, as
        // a draw hardly ever hits that value by itself.
        if (p.x == 200.0f && p.z > -100 && p.z < 100) moved++;
    }
    EXPECT_EQ(Asteroids().size(), 200u);
    // The square covers 200 x 200 of the 500 x 400 field, so about 40 of the 200 draws should
    // move; 10 leaves a wide margin.
    EXPECT_GT(moved, 10);
}

// The start rule at its borders, and ReadAsteroid applying it to the draws
// it makes: a seed is replayed to know them.
TEST_F(LevelTest, ADrawInsideTheCentralSquareMovesToXTwoHundred) {
    // The square's borders are outside it: x = 100 stays, while (99.9, 99.9) moves. Both
    // coordinates must be inside, so (50, 100) stays, and the negative corner also goes to plus
    // 200.
    struct Start {
        float x, z, startX;
    } starts[] = {{50, -20, 200}, {100, -20, 100}, {-100, -20, -100}, {99.9f, 99.9f, 200},
                  {-99.9f, -99.9f, 200}, {50, 100, 50}, {50, -100, 50}};
    for (const Start& s : starts) {
        D3DXVECTOR3 p = AsteroidStart(s.x, s.z);
        EXPECT_EQ(p.x, s.startX) << s.x << ", " << s.z;
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, s.z);
    }

    DOM_Document document;
    ParseXml(document, "data\\test.xml", false);
    ASSERT_FALSE(document.isNull());
    DOM_Node element = document.getElementsByTagName("asteroid").item(0);
    // In both rounds x lies within the square's width, so z alone decides whether the asteroid
    // moves.
    for (bool inside : {true, false}) {
        unsigned seed = 1;
        float x = 0, z = 0;
        for (; seed < 100000; ++seed) {
            crt::srand(seed);
            // Must repeat ReadAsteroid's draws in the same order and ranges, x before z; otherwise
            // the values found here are not the ones it gets.
            x = RandomFloat(500.0f) - 250.0f;
            z = RandomFloat(400.0f) - 200.0f;
            const bool zInside = z > -100 && z < 100;
            if (x > -100 && x < 100 && zInside == inside) break;
        }
        // The search has used up the first draws of this seed, so it is set again for ReadAsteroid
        // to receive the same x and z.
        crt::srand(seed);
        ReadAsteroid(element);
        auto asteroids = Asteroids();
        ASSERT_FALSE(asteroids.empty());
        D3DXVECTOR3 p = PositionOf(asteroids.back());
        EXPECT_EQ(p.x, inside ? 200.0f : x) << seed;
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, z) << seed;
    }
}

TEST_F(LevelTest, AResetLeavesTheSunFirstThenTheShipAndNothingOfTheLevelBefore) {
    LoadLevel("test.xml");
    // From here to the call of ResetLevel, each piece of state is given a value that differs from
    // the one expected afterwards.
    eventQueue->Add(new TimedEvent(99999, kEventClearMessage, nullptr));
    auto* sparks = new ParticleEmitter(engineSystems.particles, 4, D3DXVECTOR3(0, 0, 0),
                                       D3DXVECTOR3(0, 0, 0), 0, 3, 0);
    sparks->SetParams(10, 4, 1, 1, 1, 1);
    engineSystems.particles->Add(sparks);
    gameClock.Advance(5.0f);
    dying = 1;
    shakeActive = true;

    ResetLevel();
    SceneObject* sun = Slot(0);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->GetKind(), SceneObject::kLightSequence);
    EXPECT_STREQ(sun->GetName(), "Sun");
    // Far out (some 640,000 away), with a range that still takes in the field.
    Light* sunLight = static_cast<LightSequence*>(sun)->GetLight();
    ASSERT_NE(sunLight, nullptr);
    EXPECT_EQ(sunLight->GetRange(), 1.0e7f);
    EXPECT_EQ(sunSceneId, 0);
    EXPECT_EQ(shipSceneId, 1);
    EXPECT_EQ(Slot(1), playerShip);
    EXPECT_EQ(playerShip->lightId, 2);  // what SpawnPlayerShip adds
    int held = 0;
    // Counts the filled slots: the sun, the ship and the ship's light make three.
    for (int i = 0; i < scene->GetCount(); ++i) held += Slot(i) != nullptr;
    EXPECT_EQ(held, 3);
    EXPECT_TRUE(Asteroids().empty());

    TimedEvent** events = nullptr;
    int32_t count = -1;
    // Events are due strictly after their time, so the largest time brings out the one set for
    // 99999 if the reset had left it.
    eventQueue->TakeDue(0xFFFFFFFFu, events, count);
    EXPECT_EQ(count, 0);
    // TakeDue hands out an array even when the count is 0, and the caller owns it.
    delete[] events;
    EXPECT_EQ(engineSystems.particles->GetSystemCount(), 0);
    EXPECT_EQ(gameClock.GetElapsed(), 0u);
    EXPECT_TRUE(gameClock.IsRunning());
    EXPECT_EQ(dying, 0);
    EXPECT_FALSE(shakeActive);
}

TEST_F(LevelTest, OnlyTheFirst64AsteroidsAreMade) {
    std::string level = "<level name=\"CROWD\" backgroundTexture=\"bg_belt.png\">";
    for (int i = 0; i < 64; ++i) level += "<asteroid mass=\"25\" type=\"1\"/>";
    // The 65th differs in mass and type, so the types show that it was the last one left out,
    // which the count alone would not.
    level += "<asteroid mass=\"100\" type=\"8\"/>";
    folder.Write("data/crowd.xml", level + "</level>");
    LoadLevel("crowd.xml");
    const std::vector<Asteroid*> made = Asteroids();
    ASSERT_EQ(made.size(), 64u);
    for (const Asteroid* asteroid : made) EXPECT_EQ(asteroid->type, 1);
}

TEST_F(LevelTest, ALevelFileThatGivesNoDocumentKeepsThePreviousTitleAndMakesNoAsteroid) {
    // The first level: nothing held, the message stays as it was.
    messageText = "before";
    // With no earlier title to fall back on, the message is left alone; in the loop below, the
    // title held from test.xml is shown again.
    LoadLevel("missing.xml");
    EXPECT_EQ(levelName, nullptr);
    EXPECT_STREQ(messageText.CStr(), "before");
    EXPECT_TRUE(Asteroids().empty());

    // Cut short, and one whose attribute default expands empty entities
    // 10^9 times.
    folder.Write("data/broken.xml", "<level name=\"BROKEN\"");
    folder.Write("data/expanding.xml", "<!DOCTYPE level [" + EmptyEntityChain() + "<!ATTLIST asteroid x CDATA \"&e9;\">]>"
                                       "<level name=\"EXPANDING\" backgroundTexture=\"bg_belt.png\">"
                                       "<asteroid mass=\"25\" type=\"1\"/></level>");
    // And one with a message for each of 200,000 asteroids.
    folder.Write("data/flooding.xml", "<!DOCTYPE level [<!ELEMENT level EMPTY>]><level name=\"FLOODING\">" +
                                          Repeated("<asteroid mass=\"25\" type=\"1\"/>", 200000) + "</level>");
    for (const char* file : {"broken.xml", "expanding.xml", "flooding.xml"}) {
        SCOPED_TRACE(file);
        // A good level first, so that there is a title to keep and there are asteroids to clear
        // away.
        LoadLevel("test.xml");
        ASSERT_FALSE(Asteroids().empty());
        // Emptied so that the title found afterwards was put there by the failed load.
        messageText = "";
        logText = "";
        alerts.clear();
        LoadLevel(file);
        EXPECT_STREQ(levelName, "TEST BELT");
        EXPECT_STREQ(messageText.CStr(), "TEST BELT");
        EXPECT_TRUE(Asteroids().empty());
        EXPECT_EQ(gameState, 1);
        const std::string log = logText.CStr();
        // rfind with position 0 matches only at the start, so the log must begin with this line.
        EXPECT_EQ(log.rfind("Loading level \"" + std::string(file) + "\"...", 0), 0u) << log;
        EXPECT_NE(log.find("DONE!\n"), std::string::npos) << log;
        EXPECT_FALSE(alerts.empty());  // the parser's messages
        // The number of messages stays bounded even for flooding.xml, where each of 200,000
        // asteroids breaks the EMPTY declaration.
        EXPECT_LE(alerts.size(), kMaxXmlMessages + 2);
    }
}

}  // namespace
