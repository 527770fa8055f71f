#pragma once

#include <QString>
#include <QStringList>

namespace tpx {

// What building a data folder did: the files and folders it made (relative
// to the data folder) and, in German, what went wrong.
struct [[nodiscard]] BuildReport final {
    QStringList created;
    QStringList errors;

    bool ok() const { return errors.isEmpty(); }
};

// Opens a data folder to every user of the machine, as a classroom computer
// needs it (children log in as different users): every folder gets mode 1777,
// so that everyone may create files but no one can delete, rename or replace
// another user's files (and the kernel's link protection applies), and every
// regular file 0666, since the teacher creates the accounts the children
// then write. Rights are set through open descriptors; links below the
// folder are left alone and never followed.
BuildReport shareWithEveryUser(const QString &destination);

// Assembles a complete data folder from the installation data (a tree laid
// out like the data folder: Gruppen/TPX.ein, Data/Tastatur, Data/Texte) and
// a folder of lesson pictures Lektion1.bmp to Lektion30.bmp (one per lesson
// of the course). Files already
// in the destination are kept as they are, so it can run on a folder in use.
// The tool `tippomatix-datafolder` and the tests' fixtures both use it.
class DataFolderBuilder final {
  public:
    // The source tree defaults to the project's own data/.
    DataFolderBuilder();

    void setSourceDir(const QString &dir) { sourceDir_ = dir; }
    void setPicturesDir(const QString &dir) { picturesDir_ = dir; }
    // Also make the group "Klasse 1" with the accounts "Anna" and "Ben".
    void setExample(bool example) { example_ = example; }

    BuildReport build(const QString &destination) const;

  private:
    void copyTree(const QString &destination, BuildReport &report) const;
    void copyPictures(const QString &destination, BuildReport &report) const;
    void addExample(const QString &destination, BuildReport &report) const;

    QString sourceDir_;
    QString picturesDir_;
    bool example_ = false;
};

} // namespace tpx
