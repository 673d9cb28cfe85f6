#pragma once
// The thread a network link runs its socket on, and the sessions that keep an old opening's calls out.

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QThread;

namespace tl {

/// One worker object on a thread of its own per opening of a link (`owner`). Calls the worker queues
/// for the owner through deliver() run on the owner's thread only while that opening is still open:
/// after stop() nothing of it arrives.
class LinkThread {
public:
    explicit LinkThread(QObject& owner);
    ~LinkThread();
    LinkThread(const LinkThread&) = delete;
    LinkThread& operator=(const LinkThread&) = delete;

    /// A new opening: stops the last one and returns the session its deliver() calls name.
    std::uint64_t begin();
    /// Moves `worker` (which has a stop() to run on its thread) onto a new thread named `name` and
    /// starts it. Returns the worker, owned here until stop().
    template <class Worker> Worker* start(std::unique_ptr<Worker> worker, const QString& name) {
        Worker* w = worker.get();
        run(std::move(worker), name, [w] { w->stop(); });
        return w;
    }
    /// The opening is up: deliver() calls pass from now on.
    void markOpen() { open_ = true; }
    bool isOpen() const { return open_; }
    std::uint64_t session() const { return session_; }

    /// Runs the worker's stop() on its thread, ends the thread and deletes the worker; the opening is over.
    void stop();

    /// Runs `call` on the worker's thread (queued); nothing when stopped.
    void post(std::function<void()> call);
    /// Queues `call` to the owner's thread, where it runs if opening `session` is still open.
    template <class F> void deliver(std::uint64_t session, F&& call) {
        QMetaObject::invokeMethod(
            &owner_,
            [this, session, call = std::forward<F>(call)]() mutable {
                if (session == session_ && open_)
                    call();
            },
            Qt::QueuedConnection);
    }

private:
    void run(std::unique_ptr<QObject> worker, const QString& name, std::function<void()> stopOnThread);

    QObject& owner_;
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<QObject> worker_; ///< lives on thread_ while it runs
    std::function<void()> stopWorker_;
    std::uint64_t session_ = 0; ///< tells this opening's calls from those of an earlier one
    bool open_ = false;
};

} // namespace tl
