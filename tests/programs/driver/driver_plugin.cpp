// The input-device plugin a scripted session loads into the real program:
//   QT_PLUGIN_PATH=<folder holding generic/> QT_QPA_GENERIC_PLUGINS=vurndriver:<socket path>
#include <QGenericPlugin>

#include "driver_agent.h"
#include "driver_protocol.h"

namespace vurn::driver {

class DriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver_plugin.json")
public:
    QObject* create(const QString& key, const QString& socketPath) override {
        if (key.compare(kPluginKey, Qt::CaseInsensitive) != 0) return nullptr;
        return new DriverAgent(socketPath);
    }
};

}  // namespace vurn::driver

#include "driver_plugin.moc"
