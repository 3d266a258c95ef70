#include "platform/dicom/part/DcmtkPliki.h"

#include "platform/core/KvnError.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcfilefo.h"
#include "dcmtk/oflog/oflog.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <mutex>

QString DcmtkPliki::Zapisz(DcmDataset& dataset, const QString& folder) {
    const QString path =
        QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".dcm"));
    DcmFileFormat file(&dataset);
    const OFCondition result =
        file.saveFile(QFile::encodeName(path).constData(), EXS_Unknown, EET_ExplicitLength, EGL_recalcGL,
                      EPD_noChange, 0, 0, EWM_createNewMeta);
    if (result.bad()) {
        QFile::remove(path);
        throw EKvnError(QStringLiteral("Nie można zapisać zdjęcia DICOM: ") + TekstBledu(result.text()));
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return path;
}

QString DcmtkPliki::TekstBledu(const char* text) {
    return QString::fromLocal8Bit(text ? text : "");
}

void DcmtkPliki::CichyDziennik() {
    static std::once_flag once;
    std::call_once(once, [] { OFLog::configure(OFLogger::WARN_LOG_LEVEL); });
}
