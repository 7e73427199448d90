#pragma once
// The strict JSON toolkit: records described once and read or written by that description
// (record.hpp, which needs only nlohmann's forward declarations), and whole values of any
// shape (value.hpp).

#include "common/json/record.hpp"
#include "common/json/uuid.hpp"
#include "common/json/value.hpp"
