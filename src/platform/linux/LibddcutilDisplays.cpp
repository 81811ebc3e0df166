#include "platform/linux/LibddcutilDisplays.h"

#include "ground/logging/LogCategories.h"
#include "platform/linux/DisplayConnector.h"

#include <QDir>
#include <QFileInfo>

#include <ddcutil_c_api.h>

namespace zorvik {
namespace {

constexpr quint8 kSetVcpOpcode = 0x03;
// The XOR of the display's address 0x6E and the host's 0x51 starts the checksum.
constexpr quint8 kChecksumSeed = 0x6E ^ 0x51;

bool wellFormed(const DdcPacket& packet) {
    quint8 sum = kChecksumSeed;
    for (int i = 0; i < 5; ++i)
        sum ^= packet[i];
    return packet[0] == 0x84 && packet[1] == kSetVcpOpcode && sum == packet[5];
}

} // namespace

LibddcutilDisplays::LibddcutilDisplays() = default;

LibddcutilDisplays::~LibddcutilDisplays() {
    closeAll();
}

QMap<int, QString> LibddcutilDisplays::connectorsByBus(const QString& sysRoot) {
    QMap<int, QString> connectors;
    const QDir drm(sysRoot + QStringLiteral("/class/drm"));
    for (const QString& name : drm.entryList({QStringLiteral("card*-*")}, QDir::AllEntries)) {
        const QString target =
            QFileInfo(drm.filePath(name + QStringLiteral("/ddc"))).canonicalFilePath();
        const QString bus = QFileInfo(target).fileName(); // "i2c-4"
        if (!bus.startsWith(QStringLiteral("i2c-")))
            continue;
        // "card0-eDP-1" → "eDP-1"
        connectors.insert(bus.mid(4).toInt(), name.section(QLatin1Char('-'), 1));
    }
    return connectors;
}

QList<int> LibddcutilDisplays::detect() {
    // The library reports on stdout and stderr by default; its status codes say enough.
    ddca_set_fout(nullptr);
    ddca_set_ferr(nullptr);
    ddca_enable_verify(false); // no read-back after each write: the slider writes often
    closeAll();
    if (detectedOnce_)
        ddca_redetect_displays();
    detectedOnce_ = true;

    QList<int> buses;
    DDCA_Display_Info_List* list = nullptr;
    if (ddca_get_display_info_list2(false, &list) != 0 || !list)
        return buses;
    const QMap<int, QString> connectors = connectorsByBus();
    for (int i = 0; i < list->ct; ++i) {
        const DDCA_Display_Info& info = list->info[i];
        if (info.path.io_mode != DDCA_IO_I2C)
            continue;
        const int bus = info.path.path.i2c_busno;
        if (DisplayConnector::isBuiltIn(connectors.value(bus)))
            continue;
        buses.append(bus);
    }
    ddca_free_display_info_list(list);
    qCInfo(lcBrightness) << "[Brightness]" << buses.size() << "pantallas externas con DDC/CI";
    return buses;
}

void* LibddcutilDisplays::openHandle(int display) {
    if (void* handle = handles_.value(display))
        return handle;
    DDCA_Display_Identifier id = nullptr;
    if (ddca_create_busno_display_identifier(display, &id) != 0)
        return nullptr;
    DDCA_Display_Ref ref = nullptr;
    DDCA_Display_Handle handle = nullptr;
    if (ddca_get_display_ref(id, &ref) == 0 && ddca_open_display2(ref, false, &handle) != 0)
        handle = nullptr;
    ddca_free_display_identifier(id);
    if (handle)
        handles_.insert(display, handle);
    return handle;
}

bool LibddcutilDisplays::write(int display, const DdcPacket& packet) {
    if (!wellFormed(packet))
        return false;
    void* handle = openHandle(display);
    if (!handle)
        return false;
    const DDCA_Status status =
        ddca_set_non_table_vcp_value(handle, packet[2], packet[3], packet[4]);
    if (status != 0) {
        // A display that went away: open it afresh next time.
        ddca_close_display(handle);
        handles_.remove(display);
        return false;
    }
    return true;
}

void LibddcutilDisplays::closeAll() {
    for (void* handle : std::as_const(handles_))
        ddca_close_display(handle);
    handles_.clear();
}

} // namespace zorvik
