#pragma once
// The client's page, compiled in from its build output.

#include "shell/asset_table.hpp"

namespace zumi {

AssetTable client_page_assets();

}  // namespace zumi
