/*
 * Holds the one poster of the process and passes main-thread work to it. A mutex guards it, since
 * Post may run on a worker thread while the poster is being installed.
 */
#include "platform/cloud/Task.h"

#include "engine/core/Log.h"

namespace platform {
namespace {

std::mutex& PosterMutex() {
    static std::mutex mutex;
    return mutex;
}

MainThread::Poster& InstalledPoster() {
    static MainThread::Poster poster;
    return poster;
}

}  // namespace

void MainThread::SetPoster(Poster poster) {
    std::lock_guard lock(PosterMutex());
    InstalledPoster() = std::move(poster);
}

void MainThread::Post(std::function<void()> action) {
    Poster poster;
    {
        // Copied under the lock but called after its release, so a poster that calls back into
        // MainThread does not deadlock.
        std::lock_guard lock(PosterMutex());
        poster = InstalledPoster();
    }
    if (!poster) {
        engine::Log::Error(
            "MainThread::Post: no main-thread poster is installed; the continuation is dropped.");
        return;
    }
    poster(std::move(action));
}

}  // namespace platform
