#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace zorvik {

// The floor of a capture: a bare client on a thread of its own that XFixes tells of every new
// owner of the clipboard, asks it for one target (read whole or in pieces) and commits one row of a
// SQLite database in WAL mode, with nothing else on the way: a text goes into the row; with a blob
// folder, the data is written to a file of its own there (synced, as the app's blobs are) and the
// row names it, with no decoding and no thumbnail. What a capture costs beyond it is the app's.
class BareClipboardClient {
public:
    explicit BareClipboardClient(const QString& databasePath, const char* target = "UTF8_STRING",
                                 const QString& blobFolder = {})
        : path_(databasePath.toUtf8()), targetName_(target), blobFolder_(blobFolder.toUtf8()) {}

    ~BareClipboardClient() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (database_)
            sqlite3_close(database_);
        if (connection_)
            xcb_disconnect(connection_);
    }

    // False without a display, XFixes or the database.
    bool start() {
        if (!openDatabase() || !connect())
            return false;
        thread_ = std::thread([this] { run(); });
        return true;
    }

    // Rows committed so far.
    int commits() const { return commits_.load(); }

private:
    bool openDatabase() {
        return sqlite3_open(path_.constData(), &database_) == SQLITE_OK &&
               sqlite3_exec(database_,
                            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                            "CREATE TABLE entries(id INTEGER PRIMARY KEY, text TEXT,"
                            " copied_at INTEGER);",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }

    bool connect() {
        connection_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection_))
            return false;
        const xcb_query_extension_reply_t* xfixes =
            xcb_get_extension_data(connection_, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present)
            return false;
        xfixesEvent_ = xfixes->first_event;
        std::free(xcb_xfixes_query_version_reply(
            connection_, xcb_xfixes_query_version(connection_, 5, 0), nullptr));
        clipboard_ = atom("CLIPBOARD");
        target_ = atom(targetName_);
        incremental_ = atom("INCR");
        property_ = atom("BARE_CLIENT_TEXT");
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        // The property notifications carry the pieces of an incremental transfer.
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK,
                          &mask);
        xcb_xfixes_select_selection_input(connection_, window_, clipboard_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
        return xcb_flush(connection_) > 0;
    }

    void run() {
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (!stop_) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                handle(event);
                std::free(event);
            }
            ::poll(&descriptor, 1, 50);
        }
    }

    void handle(const xcb_generic_event_t* event) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == xfixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
            const auto* owner = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
            if (owner->owner == XCB_WINDOW_NONE)
                return;
            xcb_convert_selection(connection_, window_, clipboard_, target_, property_,
                                  owner->selection_timestamp);
            xcb_flush(connection_);
        } else if (type == XCB_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (notify->property != XCB_ATOM_NONE)
                takeValue();
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (receiving_ && change->atom == property_ && change->state == XCB_PROPERTY_NEW_VALUE)
                takePiece();
        }
    }

    // The whole value, or the start of an incremental transfer.
    void takeValue() {
        bool incremental = false;
        const QByteArray data = readProperty(&incremental);
        pieces_.clear();
        receiving_ = incremental;
        if (!incremental)
            store(data);
    }

    // Each piece read asks the owner for the next one; an empty piece ends the transfer.
    void takePiece() {
        bool incremental = false;
        const QByteArray piece = readProperty(&incremental);
        if (!piece.isEmpty()) {
            pieces_.append(piece);
            return;
        }
        receiving_ = false;
        store(pieces_);
    }

    // Reads the property, up to 16 MB, and deletes it.
    QByteArray readProperty(bool* incremental) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 1, window_, property_, XCB_ATOM_ANY, 0, 1 << 22),
            nullptr);
        QByteArray data;
        *incremental = reply && reply->type == incremental_;
        if (reply && !*incremental)
            data = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
        std::free(reply);
        return data;
    }

    // The data's file; empty when it could not be written.
    QByteArray writeBlob(const QByteArray& data) {
        const QByteArray path = blobFolder_ + "/" + QByteArray::number(++blobs_) + ".png";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return {};
        const bool written =
            ::write(fd, data.constData(), size_t(data.size())) == data.size() && ::fsync(fd) == 0;
        ::close(fd);
        return written ? path : QByteArray();
    }

    void store(const QByteArray& data) {
        if (data.isEmpty())
            return;
        const QByteArray text = blobFolder_.isEmpty() ? data : writeBlob(data);
        if (text.isEmpty())
            return;
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(database_, "INSERT INTO entries(text, copied_at) VALUES(?, ?)", -1,
                           &insert, nullptr);
        sqlite3_bind_text(insert, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, sqlite3_int64(std::time(nullptr)));
        if (sqlite3_step(insert) == SQLITE_DONE)
            ++commits_;
        sqlite3_finalize(insert);
    }

    const QByteArray path_;
    const char* const targetName_;
    const QByteArray blobFolder_;
    int blobs_ = 0;
    bool receiving_ = false; // an incremental transfer is under way
    QByteArray pieces_;
    sqlite3* database_ = nullptr;
    xcb_connection_t* connection_ = nullptr;
    uint8_t xfixesEvent_ = 0;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t target_ = XCB_ATOM_NONE;
    xcb_atom_t incremental_ = XCB_ATOM_NONE;
    xcb_atom_t property_ = XCB_ATOM_NONE;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    std::atomic<bool> stop_ = false;
    std::atomic<int> commits_ = 0;
    std::thread thread_;
};

} // namespace zorvik
