#include "runner/usage/ModelUsageTally.h"

#include "runner/usage/InternetDateTime.h"

#include <simdjson.h>

#include <algorithm>

namespace zorvik {
namespace {

constexpr std::string_view kUsageMember = "\"usage\"";
constexpr std::string_view kSyntheticModel = "<synthetic>";

qint64 integerMember(simdjson::dom::object object, std::string_view key) {
    int64_t value = 0;
    return object[key].get_int64().get(value) == simdjson::SUCCESS ? value : 0;
}

std::string_view stringMember(simdjson::dom::object object, std::string_view key) {
    std::string_view value;
    return object[key].get_string().get(value) == simdjson::SUCCESS ? value : std::string_view();
}

void addTo(QHash<QString, ModelUsage>& totals, const ModelUsage& counts) {
    auto it = totals.find(counts.model);
    if (it == totals.end())
        totals.insert(counts.model, counts);
    else
        it->add(counts);
}

QString qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

struct ModelUsageTally::Parser {
    simdjson::dom::parser json;
};

const size_t ModelUsageTally::kPadding = simdjson::SIMDJSON_PADDING;

ModelUsageTally::ModelUsageTally(qint64 sinceMSecs)
    : parser_(std::make_unique<Parser>()), sinceMSecs_(sinceMSecs) {}

ModelUsageTally::~ModelUsageTally() = default;

void ModelUsageTally::addLine(std::string_view line, size_t readable) {
    // A cheap test first: most lines carry no token counts at all.
    if (line.find(kUsageMember) == std::string_view::npos)
        return;
    simdjson::dom::object root;
    if (parser_->json.parse(simdjson::padded_string_view(line.data(), line.size(), readable))
            .get_object()
            .get(root) != simdjson::SUCCESS)
        return;
    simdjson::dom::object message;
    std::string_view model;
    simdjson::dom::object usage;
    if (root["message"].get_object().get(message) != simdjson::SUCCESS ||
        message["model"].get_string().get(model) != simdjson::SUCCESS ||
        message["usage"].get_object().get(usage) != simdjson::SUCCESS || model == kSyntheticModel)
        return;
    std::string_view stamp;
    if (root["timestamp"].get_string().get(stamp) != simdjson::SUCCESS)
        return;
    const std::optional<qint64> written = InternetDateTime::parseMSecs(stamp);
    if (!written || *written < sinceMSecs_)
        return;

    ModelUsage counts{qstring(model), integerMember(usage, "input_tokens"),
                      integerMember(usage, "output_tokens"),
                      integerMember(usage, "cache_read_input_tokens"),
                      integerMember(usage, "cache_creation_input_tokens")};
    const std::string_view messageId = stringMember(message, "id");
    if (messageId.empty()) {
        addTo(unkeyed_, counts);
        return;
    }
    // The key keeps the two ids apart with a byte that neither can hold.
    QByteArray key(messageId.data(), qsizetype(messageId.size()));
    const std::string_view requestId = stringMember(root, "requestId");
    key.append('\0').append(requestId.data(), qsizetype(requestId.size()));
    auto it = replies_.find(key);
    if (it == replies_.end())
        replies_.insert(key, counts);
    else if (counts.outputTokens > it->outputTokens)
        *it = counts;
}

QHash<QString, ModelUsage> ModelUsageTally::byModel() const {
    QHash<QString, ModelUsage> totals = unkeyed_;
    for (const ModelUsage& reply : replies_)
        addTo(totals, reply);
    return totals;
}

QList<ModelUsage> ModelUsageTally::largestFirst() const {
    QList<ModelUsage> models = byModel().values();
    // Equal totals by id, so that the order does not depend on hashing.
    std::sort(models.begin(), models.end(), [](const ModelUsage& a, const ModelUsage& b) {
        return a.total() != b.total() ? a.total() > b.total() : a.model < b.model;
    });
    return models;
}

} // namespace zorvik
