/*
 * Turns channel values into a compact tagged byte format and back: Writer appends a one-byte tag
 * for each value, then its payload, and Reader walks the same layout from a position that only
 * moves forward. Lengths and counts use a base-128 variable-length size, and fixed-width numbers
 * use eight little-endian bytes. A method call is its method name followed by one value, and a
 * result is a result tag followed by the fields of its kind. Encoding throws on a value it cannot
 * carry, while decoding records the first failure in the Reader and finish turns it, or any
 * leftover bytes, into a failed Decoded.
 */
#include "channel/StandardCodec.h"

#include <QStringDecoder>

#include <cstring>
#include <stdexcept>

namespace zorvik {
namespace {

// The tag byte that starts every encoded value; these numbers are the wire format, so both ends
// must use the same ones.
enum Tag : quint8 {
    TagNull = 0,
    TagTrue = 1,
    TagFalse = 2,
    TagInt = 3,
    TagDouble = 4,
    TagString = 5,
    TagBytes = 6,
    TagList = 7,
    TagMap = 8,
};

// The first byte of an encoded MethodResult, chosen by its kind.
enum ResultTag : quint8 { ResultSuccess = 0, ResultError = 1, ResultNotImplemented = 2 };

class Writer {
public:
    QByteArray bytes;

    void byte(quint8 b) { bytes.append(char(b)); }

    // Writes seven bits per byte, lowest first, with the high bit set on every byte but the last:
    // 300 becomes 0xAC 0x02, and any value below 128 takes one byte.
    void size(quint64 n) {
        while (n >= 0x80) {
            byte(quint8(n | 0x80));
            n >>= 7;
        }
        byte(quint8(n));
    }

    // Least significant byte first: 1 becomes 0x01 followed by seven zero bytes.
    void raw64(quint64 v) {
        for (int i = 0; i < 8; ++i)
            byte(quint8(v >> (8 * i)));
    }

    // The length counts UTF-8 bytes, not QChars, so "é" is written as size 2 and then its two
    // bytes.
    void string(const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        size(quint64(utf8.size()));
        bytes.append(utf8);
    }

    void value(const QVariant& v, int depth) {
        // The top-level value is depth 0 and each list or map level adds one, so nesting deeper
        // than kMaxDepth throws instead of recursing without bound.
        if (depth > StandardCodec::kMaxDepth)
            throw std::invalid_argument("channel value nested too deeply");
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            byte(TagNull);
            return;
        case QMetaType::Bool:
            byte(v.toBool() ? TagTrue : TagFalse);
            return;
        // Every signed and narrow unsigned integer type fits qint64, so all share TagInt; -1 is
        // written as eight 0xFF bytes and reads back as -1.
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            byte(TagInt);
            raw64(quint64(v.toLongLong()));
            return;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            // Unsigned 64-bit values are written under the signed tag, so only those up to the
            // qint64 maximum can be represented.
            if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                throw std::invalid_argument("channel integer out of 64-bit signed range");
            byte(TagInt);
            raw64(v.toULongLong());
            return;
        case QMetaType::Double:
        // The double's bit pattern is copied out whole, so NaN, infinities and negative zero
        // survive the trip; a float is widened to double first.
        case QMetaType::Float: {
            const double d = v.toDouble();
            quint64 bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            byte(TagDouble);
            raw64(bits);
            return;
        }
        case QMetaType::QString:
            byte(TagString);
            string(v.toString());
            return;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            byte(TagBytes);
            size(quint64(b.size()));
            bytes.append(b);
            return;
        }
        // A QStringList goes out as a plain list and so reads back as a QVariantList of strings.
        case QMetaType::QStringList:
        case QMetaType::QVariantList: {
            const QVariantList list = v.toList();
            byte(TagList);
            size(quint64(list.size()));
            for (const QVariant& item : list)
                value(item, depth + 1);
            return;
        }
        case QMetaType::QVariantMap:
        // A hash is converted to a QVariantMap first, so its entries go out in key order like a
        // map's.
        case QMetaType::QVariantHash: {
            const QVariantMap map = v.toMap();
            byte(TagMap);
            size(quint64(map.size()));
            // Each entry is its key as an untagged string, then its value with a tag.
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                string(it.key());
                value(it.value(), depth + 1);
            }
            return;
        }
        // Any other type, such as a QDateTime, is refused with its type name rather than silently
        // dropped.
        default:
            throw std::invalid_argument(std::string("channel cannot carry a value of type ") +
                                        v.typeName());
        }
    }
};

// Decodes from a borrowed byte array, which must outlive the Reader; each read method returns
// false on failure and leaves the reason in error.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : data_(bytes) {}

    QString error;

    bool failed() const { return !error.isEmpty(); }
    bool atEnd() const { return pos_ == data_.size(); }

    // Only the first failure is kept, with the position where it happened, e.g. "unexpected end of
    // message at byte 3"; failures reported while unwinding do not replace it.
    bool fail(const QString& why) {
        if (error.isEmpty())
            error = why + QStringLiteral(" at byte %1").arg(pos_);
        return false;
    }

    bool byte(quint8& out) {
        if (pos_ >= data_.size())
            return fail(QStringLiteral("unexpected end of message"));
        out = quint8(data_[pos_++]);
        return true;
    }

    // Reads the Writer's base-128 form until a byte without the high bit. A length larger than the
    // bytes left is refused at once, so a corrupt size cannot make a later read run past the end.
    bool size(qsizetype& out) {
        quint64 n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            quint8 b = 0;
            if (!byte(b))
                return false;
            n |= quint64(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                if (n > quint64(remaining()))
                    return fail(QStringLiteral("length %1 exceeds the message").arg(n));
                out = qsizetype(n);
                return true;
            }
        }
        // Reached after ten bytes that all carry the continuation bit, which already covers all 64
        // bits.
        return fail(QStringLiteral("length field too long"));
    }

    bool raw64(quint64& out) {
        if (remaining() < 8)
            return fail(QStringLiteral("unexpected end of message"));
        out = 0;
        for (int i = 0; i < 8; ++i)
            out |= quint64(quint8(data_[pos_ + i])) << (8 * i);
        pos_ += 8;
        return true;
    }

    bool string(QString& out) {
        qsizetype n;
        if (!size(n))
            return false;
        // resetState gives each string fresh decoder state, so a partial sequence or error from an
        // earlier string cannot carry over.
        decoder_.resetState();
        // size already bounded n by the bytes left, so this view stays inside the message.
        out = decoder_.decode(QByteArrayView(data_.constData() + pos_, n));
        if (decoder_.hasError())
            return fail(QStringLiteral("invalid UTF-8 in string"));
        // The position advances only after a valid decode, so an error names the offset where the
        // string's bytes begin.
        pos_ += n;
        return true;
    }

    bool value(QVariant& out, int depth) {
        if (depth > StandardCodec::kMaxDepth)
            return fail(QStringLiteral("value nested too deeply"));
        quint8 tag = 0;
        if (!byte(tag))
            return false;
        switch (tag) {
        case TagNull:
            out = QVariant();
            return true;
        case TagTrue:
        case TagFalse:
            out = QVariant(tag == TagTrue);
            return true;
        case TagInt: {
            quint64 bits = 0;
            if (!raw64(bits))
                return false;
            // Casting the raw bits back to signed undoes the Writer's cast, so negative numbers
            // survive.
            out = QVariant(qint64(bits));
            return true;
        }
        case TagDouble: {
            quint64 bits = 0;
            if (!raw64(bits))
                return false;
            double d;
            std::memcpy(&d, &bits, sizeof d);
            out = QVariant(d);
            return true;
        }
        case TagString: {
            QString s;
            if (!string(s))
                return false;
            out = QVariant(s);
            return true;
        }
        case TagBytes: {
            qsizetype n;
            if (!size(n))
                return false;
            // mid copies exactly n bytes, which size already guaranteed are there.
            out = QVariant(data_.mid(pos_, n));
            pos_ += n;
            return true;
        }
        case TagList:
            return list(out, depth);
        case TagMap:
            return map(out, depth);
        default:
            // Any tag above TagMap is rejected, so bytes of another format fail here instead of
            // being misread.
            return fail(QStringLiteral("unknown value tag %1").arg(tag));
        }
    }

private:
    qsizetype remaining() const { return data_.size() - pos_; }

    bool list(QVariant& out, int depth) {
        qsizetype n;
        if (!size(n)) // every element takes at least one byte, so n is bounded by the message
            return false;
        QVariantList items;
        items.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            QVariant item;
            if (!value(item, depth + 1))
                return false;
            items.append(item);
        }
        out = QVariant(items);
        return true;
    }

    bool map(QVariant& out, int depth) {
        qsizetype n;
        if (!size(n))
            return false;
        QVariantMap entries;
        // Key and value are read in the Writer's order; a duplicate key replaces the earlier
        // entry, since insert overwrites.
        for (qsizetype i = 0; i < n; ++i) {
            QString key;
            QVariant item;
            if (!string(key) || !value(item, depth + 1))
                return false;
            entries.insert(key, item);
        }
        out = QVariant(entries);
        return true;
    }

    const QByteArray& data_;
    qsizetype pos_ = 0;
    QStringDecoder decoder_{QStringDecoder::Utf8};
};

// Shared tail of every decode function: a failure recorded anywhere, or bytes left after a
// complete message, makes the whole result fail with the Reader's error text.
template <typename T> Decoded<T> finish(Reader& reader, T value) {
    if (reader.failed())
        return Decoded<T>::fail(reader.error);
    if (!reader.atEnd()) {
        reader.fail(QStringLiteral("trailing bytes after message"));
        return Decoded<T>::fail(reader.error);
    }
    return Decoded<T>::ok(std::move(value));
}

} // namespace

QByteArray StandardCodec::encode(const QVariant& value) {
    Writer writer;
    writer.value(value, 0);
    return writer.bytes;
}

Decoded<QVariant> StandardCodec::decode(const QByteArray& bytes) {
    Reader reader(bytes);
    QVariant value;
    // The return value is not needed here because finish checks the Reader's recorded error.
    reader.value(value, 0);
    return finish(reader, value);
}

QByteArray StandardCodec::encodeMethodCall(const MethodCall& call) {
    Writer writer;
    // Layout: the method name as an untagged string, then the arguments as one tagged value, which
    // may be null.
    writer.string(call.method);
    writer.value(call.arguments, 0);
    return writer.bytes;
}

Decoded<MethodCall> StandardCodec::decodeMethodCall(const QByteArray& bytes) {
    Reader reader(bytes);
    MethodCall call;
    // The arguments are read only if the name decoded, so a broken name is not followed by reading
    // its remains as a value.
    if (reader.string(call.method))
        reader.value(call.arguments, 0);
    return finish(reader, call);
}

QByteArray StandardCodec::encodeResult(const MethodResult& result) {
    Writer writer;
    // An error carries its code as an untagged string and its message and details as tagged
    // values; NotImplemented carries nothing after its tag.
    switch (result.kind) {
    case MethodResult::Kind::Success:
        writer.byte(ResultSuccess);
        writer.value(result.value, 0);
        break;
    case MethodResult::Kind::Error:
        writer.byte(ResultError);
        writer.string(result.errorCode);
        writer.value(result.errorMessage, 0);
        writer.value(result.errorDetails, 0);
        break;
    case MethodResult::Kind::NotImplemented:
        writer.byte(ResultNotImplemented);
        break;
    }
    return writer.bytes;
}

Decoded<MethodResult> StandardCodec::decodeResult(const QByteArray& bytes) {
    Reader reader(bytes);
    // The result starts as Success, so the success branch only has to read the value.
    MethodResult result;
    quint8 tag = 0;
    if (reader.byte(tag)) {
        switch (tag) {
        case ResultSuccess:
            reader.value(result.value, 0);
            break;
        case ResultError:
            result.kind = MethodResult::Kind::Error;
            // Each field is read only if the one before it succeeded, in the Writer's order of
            // code, message, details.
            if (reader.string(result.errorCode) && reader.value(result.errorMessage, 0))
                reader.value(result.errorDetails, 0);
            break;
        case ResultNotImplemented:
            result.kind = MethodResult::Kind::NotImplemented;
            break;
        default:
            // Any other tag byte fails, and finish reports it with the position just past the tag.
            reader.fail(QStringLiteral("unknown result tag %1").arg(tag));
        }
    }
    return finish(reader, result);
}

} // namespace zorvik
