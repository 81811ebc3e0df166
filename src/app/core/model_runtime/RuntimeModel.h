#pragma once

#include <memory>

namespace zorvik {

class RuntimeConversation;

// An opened model.
class RuntimeModel {
public:
    virtual ~RuntimeModel() = default;
    virtual std::shared_ptr<RuntimeConversation> createConversation(double temperature) = 0;
};

} // namespace zorvik
