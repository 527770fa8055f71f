#pragma once

#include "records/datafolder.h"
#include "records/datafolderbuilder.h"

#include <QString>
#include <QTemporaryDir>

namespace tpx::test {

// A complete data folder in a temporary folder, built by the same builder
// as the installation's, from the project's data/. The lesson pictures are
// small blank stand-ins, so that tests need no rendering step; a test that
// needs the real pictures names their folder.
class TempDataFolder final {
  public:
    struct Options {
        bool example = false; // the group "Klasse 1" with Anna and Ben
        QString picturesDir;  // empty: blank stand-ins
    };

    TempDataFolder();
    explicit TempDataFolder(const Options &options);

    // Whether the build succeeded; errors() says why not.
    bool ok() const { return report_.ok(); }
    const QStringList &errors() const { return report_.errors; }

    // The data folder, ending in "/".
    QString root() const;
    DataFolder folder() const { return DataFolder(root()); }
    // A path below the data folder, joined as given.
    QString path(const QString &relative) const { return root() + relative; }

  private:
    QTemporaryDir dir_;
    BuildReport report_;
};

} // namespace tpx::test
