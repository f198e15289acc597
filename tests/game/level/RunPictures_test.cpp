// A run on each landscape drawn through GLES2 offscreen with the real content at twice the point size:
// the jeep drives for six and a half seconds (past the controls hint), then the frame is saved as run-<landscape>.png
// in the test's folder (and in $RF_RUN_PICTURES_DIR when set, which is how docs/run-*.png are made) and looked at: the
// background covers the clear colour, and the picture has the variety of a real scene.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "game/catalogue/LandscapeCatalogue.h"
#include "game/level/GameScene.h"
#include "game/level/SimpleLevel.h"
#include "game/progress/GameManager.h"
#include "game/vehicles/Vehicle.h"
#include "tests/support/PictureTest.h"

namespace {

using testsupport::kHeightPx;

class RunPictures : public testsupport::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(
            loadSheets({"game_sheet.plist", "cars_sheet.plist", "menu_1_sheet.plist", "menu_2_sheet.plist",
                        "level_one_1_2_sheet.plist", "level_one_3_4_sheet.plist", "level_three_sheet.plist",
                        "level_four_1_2_sheet.plist"}));
    }
};

TEST_F(RunPictures, ARunOnEachLandscapeDrawsItsGroundBackgroundPickupsAndHud) {
    for (int id = 0; id < landscape_catalogue::kKindCount; ++id) {
        const char* name = landscape_catalogue::kind(id).name;
        GameManager::getSharedGameManager()->setActiveLevelID(id);
        GameManager::getSharedGameManager()->setActiveVehicleID(Vehicle::VEHICLE_JEEP);
        engine::Scene* scene = GameScene::scene();
        ASSERT_EQ(scene->childrenCount(), 1u) << name;
        auto* level = static_cast<SimpleLevel*>(scene->children().front());
        level->disableCleanUp();
        if (id == 0) director.runWithScene(scene);
        else director.replaceScene(scene);
        director.mainLoop(1.f / 60.f);
        ASSERT_NE(level->getVehicle(), nullptr);
        level->getVehicle()->setAccelerate(true);
        frames(400);
        EXPECT_FALSE(level->isFinished()) << name;
        EXPECT_GT(level->getDistance(), 5) << name;

        const engine::Image image = shoot(std::string("run-") + name + ".png", "RF_RUN_PICTURES_DIR");

        // The clear colour (0.2 grey) shows only where nothing is drawn: the planet's space, and no hole
        // in the other skies.
        size_t clear = 0;
        std::set<uint32_t> colours;
        const auto& px = image.pixels();
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            clear += px[i] == 51 && px[i + 1] == 51 && px[i + 2] == 51;
            colours.insert((uint32_t(px[i]) << 16) | (uint32_t(px[i + 1]) << 8) | px[i + 2]);
        }
        const size_t total = px.size() / 4;
        if (id != 2) {
            EXPECT_LT(clear, total / 50) << name << ": the background leaves holes";
        }
        // The lowest quarter of the screen is soil, drawn below the surface line down to the mesh's floor.
        for (int x : {100, 480, 860}) {
            const engine::Image::Rgba soil = image.pixel(x, kHeightPx * 7 / 8);
            EXPECT_FALSE(soil.r == 51 && soil.g == 51 && soil.b == 51) << name << " x " << x;
        }
        EXPECT_GT(colours.size(), 500u) << name;
    }
}

}  // namespace
