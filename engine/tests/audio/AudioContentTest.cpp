/*
 * Loads audio content from packs and checks the mixer, clips and templates that come out of it.
 * The fixture registers the audio types before a test loads anything, then keeps the log, the
 * registry and the loaded content for the test's length. One case reads the game's own pack, one
 * builds an object from a test pack and plays its sound through the null device, and one expects a
 * load to fail with an exact message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/content/Content.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "testkit/PackLoading.h"

namespace engine::testing {
namespace {

class AudioContentTest : public ::testing::Test {
protected:
    AudioContentTest() { RegisterAudioContent(registry); }

    // Declared first, so it captures errors from the whole load. The content comes last and is
    // therefore destroyed before the registry it was loaded with.
    LogCapture log;
    TypeRegistry registry;
    std::unique_ptr<Content> content;
};

TEST_F(AudioContentTest, TheGamePackHasTheFourExposedGroupsAndNamesClipsAfterTheirFiles) {
    content = testkit::LoadPack("content", registry, {"assets/Audio"});
    ASSERT_NE(content, nullptr);
    AudioMixer* mixer = content->FindAsset<AudioMixer>("Audio/Mixer");
    ASSERT_NE(mixer, nullptr);
    std::vector<std::string> paths;
    for (const AssetRef<AudioMixerGroup>& group : mixer->groups) {
        paths.push_back(group->Path());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"Master", "Master/SFX", "Master/InGame", "Master/Music"}));
    for (const char* parameter : {"SFX", "InGame", "Music"}) {
        // SetFloat returns true when the name is an exposed parameter, so a renamed one fails here
        // and is named in the message.
        EXPECT_TRUE(mixer->SetFloat(parameter, -80.0f)) << parameter;
    }
    ASSERT_EQ(mixer->FindMatchingGroups("InGame").size(), 1u);
    EXPECT_EQ(mixer->FindMatchingGroups("InGame")[0]->name, "InGame");

    const AudioClip* shot = content->FindAsset<AudioClip>("Audio/Clips/Bullet2");
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->name, "Bullet2");
    EXPECT_GT(shot->length, 0.0f);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(AudioContentTest, ATemplateBuildsASourceThatPlaysIntoItsGroup) {
    content = testkit::LoadPack("engine/tests/audio/pack", registry, {"assets/Audio", "templates"});
    ASSERT_NE(content, nullptr);
    // As a local, the engine goes away before the fixture's content, so the objects made from the
    // template do not outlive their assets.
    Engine engine;
    SceneObject* car = Instantiate(*content->FindTemplate("Car"));
    ASSERT_NE(car, nullptr);
    AudioSource& source = *car->GetComponent<AudioSource>();
    // The same pointer on both sides: the source refers to the loaded clip and has no copy.
    EXPECT_EQ(source.clip.Get(), content->FindAsset<AudioClip>("Audio/Clips/CarEngine2"));
    EXPECT_EQ(source.priority, 100);
    EXPECT_FLOAT_EQ(source.spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(source.minDistance, 5.0f);
    EXPECT_FLOAT_EQ(source.maxDistance, 40.0f);
    EXPECT_EQ(source.rolloffMode, RolloffMode::Linear);
    EXPECT_FLOAT_EQ(source.outputGroup->volume, -20.3f);

    source.Play();
    const SoundRecord& sound = NullAudioDevice::Get().History().at(0);
    EXPECT_EQ(sound.clip, "CarEngine2");
    EXPECT_EQ(sound.group, "InGame");
    // The record holds the source's own volume; the group's -20.3 dB is not worked into it.
    EXPECT_FLOAT_EQ(sound.volume, 0.75f);
    EXPECT_FLOAT_EQ(sound.pitch, 0.6f);
    EXPECT_TRUE(sound.loop);
    EXPECT_EQ(NullAudioDevice::Get().Listener(), car->FindChild("Camera")->GetComponent<AudioListener>());
}

TEST_F(AudioContentTest, AMixerThatDoesNotFitTogetherFailsTheLoad) {
    std::vector<ContentError> errors;
    // Loading directly gives access to the error list. The options name just the broken folder, so
    // the good assets beside it play no part.
    content = Content::Load(std::filesystem::path(BRACKWYN_SOURCE_DIR) / "engine/tests/audio/pack", registry,
                            errors, LoadOptions{{"assets/Broken"}});
    EXPECT_EQ(content, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "assets/Broken/Mixer.json: the parents of group \"Broken/Loop\" go round in a cycle");
}

}  // namespace
}  // namespace engine::testing
