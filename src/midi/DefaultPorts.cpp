/*
 * Wraps the synthesizer and system port back ends in one service that owns them and passes it to
 * the caller.
 */
#include "DefaultPorts.h"

#include "SynthPort.h"
#include "SystemPorts.h"

std::unique_ptr<TMidiPortService> DefaultPortService() {
    std::vector<std::unique_ptr<TMidiPortService>> services;
    services.push_back(std::make_unique<TSynthPortService>());
    services.push_back(std::make_unique<TSystemPortService>());
    return std::make_unique<TPortServiceList>(std::move(services));
}
