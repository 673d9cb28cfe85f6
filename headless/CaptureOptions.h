#pragma once
// The options of tracelynx-capture, read without touching any device.

#include "TriggerSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace tl {

/// One --set NAME=VALUE: by the variable's name as the device describes it, or by its id (NAME all digits).
struct SetRequest {
    std::string text; ///< as given, for the report
    std::string name; ///< empty when by id
    int id = 0;       ///< 1..16 when by id
    float value = 0;
};

struct CaptureOptions {
    enum class Action { Run, Help, Error };
    Action action = Action::Run;
    std::string text; ///< the usage for Help, the error and the usage for Error

    std::string kind = "serial"; ///< a key of the link kinds: serial, tcp, udp, mqtt
    std::string port;            ///< the address for that kind: a port path, HOST:PORT, [ADDR:]PORT, an MQTT URL
    int baud = 115200;
    std::string format;   ///< a key of the formats list
    long long frames = 0; ///< samples to capture; 0: until `seconds` pass
    double seconds = 0;   ///< 0: until `frames` samples
    std::string out;
    /// How `out` is written: the CSV layout Tracelynx loads, the column CSV, or HDF5 (by a .h5 suffix).
    enum class OutLayout { Csv, ColumnCsv, Hdf5 };
    OutLayout layout = OutLayout::Csv;
    bool echoText = false;
    std::string publish;          ///< mqtt[s]://HOST[:PORT]/PREFIX: every sample published there; empty: none
    std::vector<SetRequest> sets; ///< device variables to set once, in the order given

    /// The address as it may be shown: an MQTT URL without its password.
    std::string shownAddress() const;
    /// With --trigger and --window: only the first complete triggered window is written.
    std::optional<TriggerSettings> trigger;
};

/// The usage text, with the formats there are.
std::string captureUsage();
/// Reads argv[1..]: exactly one of --frames and --seconds, --port and --out required; --trigger and
/// --window only together; --columns only with a CSV file.
CaptureOptions parseCaptureOptions(const std::vector<std::string>& args);

} // namespace tl
