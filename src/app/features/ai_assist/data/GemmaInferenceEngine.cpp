#include "app/features/ai_assist/data/GemmaInferenceEngine.h"

namespace zorvik {

GemmaInferenceEngine::GemmaInferenceEngine(ModelRuntime* runtime, ModelProfile profile,
                                           ProvisioningMode mode, QObject* parent)
    : QObject(parent), provisioning_(runtime, std::move(profile), mode),
      generations_([this] { return provisioning_.model(); }) {}

GemmaInferenceEngine::~GemmaInferenceEngine() = default;

} // namespace zorvik
