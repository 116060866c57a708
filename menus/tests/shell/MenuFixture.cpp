/*
 * Builds and tears down the world that the menu tests run in, and gives them the means to drive
 * it. The constructor loads the pack, starts an engine on a fixed clock and sets up the services
 * that must outlive a scene change; LoadMenu then installs a profile and opens the menu scene.
 * From there a test taps objects and runs frames. The local profile, the transaction manager and
 * the interstitial count are static, so they are cleared around each test.
 */
#include "menus/tests/shell/MenuFixture.h"

#include <stdexcept>

#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/EventSystem.h"
#include "menus/MenusContent.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"
#include "testkit/PackLoading.h"

namespace menus::testing {

MenuTest::MenuTest() : preferences_("menus") {
    RegisterMenusContent(registry_);
    std::vector<engine::ContentError> errors;
    content_ = engine::Content::Load(testkit::PackWithEmptyScene("GameScene"), registry_, errors);
    for (const engine::ContentError& error : errors) {
        ADD_FAILURE() << error.ToString();
    }
    // SetUp reports the missing pack, so the constructor just stops here with engine_ still null,
    // which the destructor tolerates.
    if (content_ == nullptr) {
        return;
    }
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::FixedClock>(kFrame));
    content_->Settings().ApplyTo(*engine_);
    engine_->SetActiveScene(engine_->CreateScene("SplashScreen", GameStatics::SplashScreen));
    VXH::TransactionManager::Forget();
    GameStatics::PlayInterstitialsViewed = 0;

    engine::SceneObject& services = engine::SceneObject::Create("Services");
    // The object stays inactive while its components are added and given their cars and stages,
    // and is switched on once they are complete.
    services.SetActive(false);
    statics_ = &services.AddComponent<GameStatics>();
    statics_->CarsSciptable = content_->FindAsset<CarsData>("Catalogues/CarsData");
    for (const char* stage : {"Stages/Stage1", "Stages/Stage2", "Stages/Stage3", "Stages/Stage4"}) {
        statics_->StageScriptables.emplace_back(content_->FindAsset<StageScriptable>(stage));
    }
    curtain_ = &services.AddComponent<testkit::StandInLoadScreen>();
    // Without this, loading the menu would destroy the services along with the splash scene.
    services.KeepAcrossLoads();
    services.SetActive(true);
    engine::Instantiate(*content_->FindTemplate("Audio/AudioManager"), nullptr)->KeepAcrossLoads();
    engine::SceneLoader::Get().sceneLoaded.Add(
        std::function<void(engine::Scene&)>([this](engine::Scene& scene) {
            // The first scene other than the menu is kept, and later loads do not overwrite it.
            if (loadedScene < 0 && scene.BuildIndex() != GameStatics::MainMenu) {
                loadedScene = scene.BuildIndex();
            }
        }));
}

MenuTest::~MenuTest() {
    // The engine goes before the content because its objects hold assets from the pack, and both
    // go before the static profile is forgotten.
    engine_.reset();
    content_.reset();
    VXH::VXHProfile::ForgetLocalPlayer();
    VXH::TransactionManager::Forget();
    GameStatics::PlayInterstitialsViewed = 0;
}

VXH::CollectiveProfile MenuTest::ReturningPlayer() {
    VXH::CollectiveProfile player;
    VXH::ProfileStats& stats = player.ProfileStats;
    stats.Gold = 100;
    stats.Gems = 20;
    stats.ActiveTutorialStage = GameStatics::TutorialStagesCount;
    stats.Stages = {VXH::StageData("Stage1", 7), VXH::StageData("Stage2", 0)};
    stats.SelectedStageID = "Stage1";
    stats.EquippedCar = VXH::EquippedItemData{};
    stats.EquippedCar->ID = "LaraCar";
    player.ProfileData.MiniProfile.DisplayName = "Tester";
    return player;
}

void MenuTest::LoadMenu(const VXH::CollectiveProfile& player) {
    // The profile must be in place before the scene loads, since the menu reads it while it
    // starts.
    VXH::VXHProfile::SetLocalPlayer(player);
    ASSERT_NE(engine::SceneLoader::Get().LoadScene(GameStatics::MainMenu), nullptr);
    ASSERT_TRUE(UI_Parent::instance);
    RunFrames(1);
}

void MenuTest::RunFor(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.1 s gives 3 frames even if the division lands just
    // below 3, and 4.0 s gives 120.
    RunFrames(static_cast<int>(seconds / kFrame + 0.5));
}

void MenuTest::RunFrames(int frames) {
    engine_->RunFrames(frames);
}

VXH::ProfileStats& MenuTest::Stats() const {
    return VXH::VXHProfile::LocalPlayer()->ProfileStats;
}

engine::SceneObject& MenuTest::Find(const std::string& path) const {
    engine::SceneObject* object = Menu().Owner().FindChild(path);
    // Throwing puts the wrong path into the test's failure message instead of crashing on a null
    // reference.
    if (object == nullptr) {
        throw std::out_of_range("the menu has no object " + path);
    }
    return *object;
}

void MenuTest::Tap(engine::SceneObject& object) const {
    engine::PointerEventData data;
    // The click goes straight to the object, with no position and no press or release before it.
    engine::SendPointerEvent(&object, engine::PointerEventKind::Click, data);
}

engine::SceneObject& MenuTest::TabScreen(int index) const {
    return Navigation().Button(index)->RectScreen->Owner();
}

}  // namespace menus::testing
