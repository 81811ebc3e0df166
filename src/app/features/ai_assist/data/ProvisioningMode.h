#pragma once

namespace zorvik {

// Where the model file comes from: downloaded by the runtime (the shipped build), or a local file
// in the bundle's Resources folder or in ~/zorvik-models (development).
enum class ProvisioningMode { download, bundled, sideload };

} // namespace zorvik
