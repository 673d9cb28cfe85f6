/*
 * Wraps one mosquitto handle: start() applies credentials and TLS, connects and launches the
 * library's network thread, whose static callbacks find their object through the handle's user
 * pointer and pass events on to the Events functions. Will, CA file and subscription have to be in
 * place before start(). stop() joins the thread, so the handle is destroyed only when no callback
 * can still run.
 */
#include "MqttClient.h"

#include <QCoreApplication>

#include <mosquitto.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace tl {
namespace {

constexpr int kKeepAliveS = 30;

// The library must be initialised before other calls to it, and its init is not thread-safe;
// call_once covers clients constructed on several threads at once.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

} // namespace

MqttClient::MqttClient(const std::string& clientId, Events events) : events_(std::move(events)) {
    initLibrary();
    // The session is clean, so the broker forgets subscriptions between connections. The library
    // accepts a null id only with a clean session.
    mosq_ = mosquitto_new(clientId.empty() ? nullptr : clientId.c_str(), true, this);
    if (!mosq_)
        return;
    mosquitto_connect_callback_set(mosq_, &MqttClient::onConnect);
    mosquitto_disconnect_callback_set(mosq_, &MqttClient::onDisconnect);
    mosquitto_message_callback_set(mosq_, &MqttClient::onMessage);
    // Waits between reconnect attempts grow from 1 s up to 10 s.
    mosquitto_reconnect_delay_set(mosq_, 1, 10, true);
}

MqttClient::~MqttClient() {
    stop();
    if (mosq_)
        mosquitto_destroy(mosq_);
}

void MqttClient::setWill(const std::string& topic, const std::string& payload) {
    // QoS 1 and retained. The will travels in the CONNECT packet, so setting it on a live
    // connection has no effect until the next one.
    if (mosq_)
        mosquitto_will_set(mosq_, topic.c_str(), int(payload.size()), payload.data(), 1, true);
}

std::string MqttClient::start(const MqttAddress& broker) {
    if (!mosq_)
        return QCoreApplication::translate("tl::MqttClient", "无法创建 MQTT 客户端").toStdString();
    stop();
    if (!broker.user.empty())
        mosquitto_username_pw_set(mosq_, broker.user.c_str(),
                                  broker.password.empty() ? nullptr : broker.password.c_str());
    if (broker.tls) {
        const int rc = caFile_.empty() ? mosquitto_int_option(mosq_, MOSQ_OPT_TLS_USE_OS_CERTS, 1)
                                       : mosquitto_tls_set(mosq_, caFile_.c_str(), nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS)
            return errorText(rc);
    }
    int rc = mosquitto_connect(mosq_, broker.host.c_str(), broker.port, kKeepAliveS);
    if (rc != MOSQ_ERR_SUCCESS)
        return errorText(rc);
    rc = mosquitto_loop_start(mosq_);
    if (rc != MOSQ_ERR_SUCCESS) {
        mosquitto_disconnect(mosq_);
        return errorText(rc);
    }
    started_ = true;
    return {};
}

void MqttClient::stop() {
    if (!started_)
        return;
    mosquitto_disconnect(mosq_);
    // Without force, this waits for the network thread to end by itself, which the disconnect
    // above brings about.
    mosquitto_loop_stop(mosq_, false);
    started_ = false;
}

int MqttClient::publish(const std::string& topic, const void* payload, std::size_t length, bool retain) {
    return mosquitto_publish(mosq_, nullptr, topic.c_str(), int(length), payload, 0, retain);
}

std::string MqttClient::errorText(int rc) {
    if (rc == MOSQ_ERR_ERRNO)
        return std::strerror(errno);
    return mosquitto_strerror(rc);
}

std::string MqttClient::connackText(int rc) {
    return mosquitto_connack_string(rc);
}

void MqttClient::onConnect(mosquitto*, void* self, int rc) {
    auto* c = static_cast<MqttClient*>(self);
    // Runs after reconnects too, since the clean session has lost the subscription by then.
    if (rc == 0 && !c->subscription_.empty())
        mosquitto_subscribe(c->mosq_, nullptr, c->subscription_.c_str(), 0);
    if (c->events_.connected)
        c->events_.connected(rc);
}

void MqttClient::onDisconnect(mosquitto*, void* self, int rc) {
    auto* c = static_cast<MqttClient*>(self);
    if (c->events_.disconnected)
        c->events_.disconnected(rc);
}

void MqttClient::onMessage(mosquitto*, void* self, const mosquitto_message* m) {
    auto* c = static_cast<MqttClient*>(self);
    if (c->events_.message)
        c->events_.message(m->topic, m->payload, std::size_t(m->payloadlen));
}

} // namespace tl
