#pragma once
// One libmosquitto client: credentials, TLS, the last will, a blocking first connect and the
// library's own network thread, which reconnects by itself. Callbacks run on that thread.

#include "LinkAddress.h"

#include <cstddef>
#include <functional>
#include <string>

struct mosquitto;
struct mosquitto_message;

namespace tl {

class MqttClient {
public:
    struct Events {
        std::function<void(int rc)> connected;    ///< CONNACK: 0 accepted, else refused (connackText)
        std::function<void(int rc)> disconnected; ///< 0 after our own disconnect, else the link failed
        std::function<void(const char* topic, const void* payload, std::size_t length)> message;
    };

    /// An empty `clientId` lets the broker's library choose a random one.
    MqttClient(const std::string& clientId, Events events);
    ~MqttClient();
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    /// Retained message the broker sends on `topic` when this client vanishes without a goodbye.
    void setWill(const std::string& topic, const std::string& payload);
    /// Certificates to trust for mqtts:// (a PEM file); empty: the system's own.
    void setCaFile(std::string path) { caFile_ = std::move(path); }

    /// Connects to `broker` (blocks for the TCP connect) and starts the network thread; "" when
    /// started, else the reason. The CONNACK arrives later through Events::connected.
    std::string start(const MqttAddress& broker);
    /// Says goodbye when connected and joins the network thread. Nothing is called back after it.
    void stop();
    bool started() const { return started_; }

    /// Subscribes to `filter` on every accepted connect, before Events::connected (the session is clean).
    void setSubscription(std::string filter) { subscription_ = std::move(filter); }
    /// QoS 0; returns the library's code (0: queued for sending).
    int publish(const std::string& topic, const void* payload, std::size_t length, bool retain);

    static std::string errorText(int rc);
    static std::string connackText(int rc);

private:
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* m);

    mosquitto* mosq_ = nullptr; ///< owned: destroyed in the destructor
    Events events_;
    std::string caFile_;
    std::string subscription_;
    bool started_ = false;
};

} // namespace tl
