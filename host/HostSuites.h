#pragma once
#include "host/Broker.h"
#include "host_api/StandardParams.h"

// The C function tables the plug-in calls. Each function forwards to the current Host's parts,
// logs the call, and turns any exception into kResultHostError (noted in the log's failures):
// nothing thrown in the host crosses into the plug-in.
namespace vantrel::hosting {

/// Offers the eleven suites, under their names and versions, to `broker`.
void OfferSuites(Broker& broker);
/// The broker's two functions, acting on the current host's Broker.
host_api::SuiteBroker BrokerFunctions();
/// The standard parameters' getSuiteBroker: the current host's broker table, or null.
host_api::SuiteBroker* CurrentSuiteBroker();

}  // namespace vantrel::hosting
