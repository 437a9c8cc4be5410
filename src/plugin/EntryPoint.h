#pragma once
#include <cstdint>

#include "host_api/StandardParams.h"

#ifdef _WIN32
#define VANTREL_PLUGIN_API __declspec(dllexport)
#else
#define VANTREL_PLUGIN_API __attribute__((visibility("default")))
#endif

/// The plug-in's one exported function: the host sends a selector with its standard parameters and
/// the selector's record, and gets the host's result code back (0 done, -100 not handled, 7 a needed
/// suite or record missing, 29 the button changed nothing, the export's own codes for selector 9).
/// The second record is never used. No exception leaves it.
extern "C" VANTREL_PLUGIN_API std::int32_t xSDKExport(std::int32_t selector,
                                                      vantrel::host_api::StandardParams* standardParams, void* record,
                                                      void* secondRecord);
