/*
 * Makes a page from a description with only the components this needs, on a single holder object
 * and without the app's screen layout. The picture is first generated and then stored, each task
 * being waited for by stepping frames, and the new drawing's name is printed.
 */
#include "app/GenerateCommand.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <iostream>
#include <thread>

#include "app/FrameAwait.h"
#include "engine/core/GameObject.h"
#include "engine/platform/FrameLoop.h"
#include "engine/storage/PlayerPrefs.h"
#include "tessery/controllers/DatabaseController.h"
#include "tessery/controllers/DrawingGeneratorController.h"
#include "tessery/controllers/PlayerPrefsController.h"
#include "tessery/data/DrawingItem.h"
#include "tessery/data/DrawingsDB.h"

namespace tessery::app {

namespace {

// Steps frames until the task is done. The requests carry their own time limits, and the network
// and the file writes run on the wall clock, so frames are paced rather than counted.
template <class T>
decltype(auto) AwaitNetwork(const engine::Task<T>& task) {
    // Applies to each task separately, so generating and storing may take two minutes each.
    constexpr auto kLongest = std::chrono::minutes(2);
    const auto deadline = std::chrono::steady_clock::now() + kLongest;
    while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
        engine::FrameLoop::Step(kScriptedFrame);
        // The pause keeps the loop from taking a whole processor while it waits for the network.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!task.IsDone()) throw std::runtime_error(DrawingGeneratorController::kTooSlowNotice);
    // A task that failed rethrows its error here, and RunGenerate prints it.
    return task.Result();
}

}  // namespace

// The prompt is a positional argument, so a description of several words needs quotes in the
// shell.
CLI::App* AddGenerateCommand(CLI::App& cli, GenerateOptions& options) {
    auto* generate = cli.add_subcommand("generate", "make a new page of your own from a description, without a window");
    generate->add_option("prompt", options.prompt, "what the page should show, e.g. \"a cat among flowers\"")
        ->required();
    return generate;
}

int RunGenerate(const GenerateOptions& options) {
    auto holder = engine::GameObject::Create("Generator");
    auto store = holder->AddComponent<DatabaseController>();
    // The store needs its preferences and its drawings before Initialize() is called.
    store->playerPrefsController = holder->AddComponent<PlayerPrefsController>();
    store->databaseFile = DrawingsDB::Load();
    int status = 0;
    try {
        store->Initialize();
        auto generator = holder->AddComponent<DrawingGeneratorController>();
        generator->databaseController = store;
        AwaitNetwork(generator->GeneratePictureAsync(options.prompt));
        // Stores the picture the generator made in the call before, so the two cannot change
        // places.
        auto item = AwaitNetwork(generator->StoreGeneratedPictureAsync());
        std::cout << item->artworkName << "\n";
    } catch (const std::exception& e) {
        std::cerr << "tessery: " << e.what() << "\n";
        status = 1;
    }
    // Runs after success and failure alike; the components go with their holder, and the
    // preferences are closed last.
    engine::Destroy(holder);
    engine::PlayerPrefs::Close();
    return status;
}

}  // namespace tessery::app
