#pragma once
#include "platform/statistics_manager.h"
#include "platform/statistics_service.h"
