/*
 * Gives each opening of a link a fresh thread and worker; stop() ends both and moves the session
 * number on, so calls still queued from that opening are dropped.
 */
#include "LinkThread.h"

#include <QThread>

namespace tl {

LinkThread::LinkThread(QObject& owner) : owner_(owner) {}

LinkThread::~LinkThread() {
    stop();
}

std::uint64_t LinkThread::begin() {
    stop();
    return ++session_;
}

void LinkThread::run(std::unique_ptr<QObject> worker, const QString& name, std::function<void()> stopOnThread) {
    thread_ = std::make_unique<QThread>();
    thread_->setObjectName(name);
    worker_ = std::move(worker);
    stopWorker_ = std::move(stopOnThread);
    worker_->moveToThread(thread_.get());
    thread_->start();
}

void LinkThread::stop() {
    ++session_;
    open_ = false;
    if (!thread_)
        return;
    // Blocks until the worker has stopped on its own thread, whose event loop must still run; from
    // that thread itself it would deadlock.
    QMetaObject::invokeMethod(worker_.get(), stopWorker_, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    worker_.reset();
    thread_.reset();
    stopWorker_ = nullptr;
}

void LinkThread::post(std::function<void()> call) {
    if (worker_)
        QMetaObject::invokeMethod(worker_.get(), std::move(call), Qt::QueuedConnection);
}

} // namespace tl
