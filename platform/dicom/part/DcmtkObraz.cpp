#include "platform/dicom/part/DcmtkObraz.h"

#include "platform/dicom/KvnDicomObraz.h"
#include "platform/dicom/part/DcmtkPliki.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcfilefo.h"
#include "dcmtk/dcmimage/diregist.h"
#include "dcmtk/dcmimgle/dcmimage.h"

#include <QFile>
#include <sstream>

DcmtkObraz::DcmtkObraz() = default;

DcmtkObraz::~DcmtkObraz() = default;

void DcmtkObraz::Zamknij() {
    m_obraz.reset();
    m_plik.reset();
    m_szerokosc = m_poziom = 0;
}

bool DcmtkObraz::Wczytaj(const QString& plik, QString& blad) {
    Zamknij();
    DcmtkPliki::CichyDziennik();
    auto file = std::make_unique<DcmFileFormat>();
    const OFCondition c = file->loadFile(QFile::encodeName(plik).constData());
    if (c.bad()) {
        blad = DcmtkPliki::TekstBledu(c.text());
        return false;
    }
    m_plik = std::move(file);
    if (SopClassUID() == QLatin1String(KvnDicomObraz::kEncapsulatedPdf))
        return true;
    auto obraz = std::make_unique<DicomImage>(m_plik.get(), m_plik->getDataset()->getOriginalXfer(),
                                              CIF_UsePartialAccessToPixelData, 0, 0);
    if (obraz->getStatus() == EIS_Normal) {
        if (obraz->isMonochrome()) {
            double poziom = 0;
            double szerokosc = 0;
            if (obraz->getWindowCount() > 0 && obraz->setWindow(0))
                obraz->getWindow(poziom, szerokosc);
            if (szerokosc <= 0) {
                double min = 0;
                double max = 0;
                obraz->getMinMaxValues(min, max);
                szerokosc = qMax(1.0, max - min);
                poziom = min + szerokosc / 2;
            }
            m_szerokosc = szerokosc;
            m_poziom = poziom;
        }
        m_obraz = std::move(obraz);
    }
    return true;
}

QString DcmtkObraz::SopClassUID() const {
    if (!m_plik)
        return {};
    OFString uid;
    m_plik->getDataset()->findAndGetOFString(DCM_SOPClassUID, uid);
    return QString::fromLatin1(uid.c_str());
}

QByteArray DcmtkObraz::Dokument() const {
    if (!m_plik)
        return {};
    const Uint8* dane = nullptr;
    unsigned long dlugosc = 0;
    if (m_plik->getDataset()->findAndGetUint8Array(DCM_EncapsulatedDocument, dane, &dlugosc).bad() || !dane)
        return {};
    QByteArray bytes(reinterpret_cast<const char*>(dane), qsizetype(dlugosc));
    // The value is padded to an even length with one zero byte.
    if (bytes.endsWith('\0') && bytes.size() % 2 == 0 && bytes.contains("%%EOF"))
        bytes.chop(1);
    return bytes;
}

int DcmtkObraz::Klatki() const {
    return m_obraz ? int(m_obraz->getFrameCount()) : 0;
}

bool DcmtkObraz::Monochromatyczny() const {
    return m_obraz && m_obraz->isMonochrome();
}

QImage DcmtkObraz::Renderuj(int klatka, double szerokosc, double poziom) const {
    if (!m_obraz || klatka < 0 || klatka >= Klatki())
        return {};
    const int w = int(m_obraz->getWidth());
    const int h = int(m_obraz->getHeight());
    if (m_obraz->isMonochrome()) {
        m_obraz->setWindow(poziom, qMax(1.0, szerokosc));
        QImage image(w, h, QImage::Format_Grayscale8);
        const auto* dane = static_cast<const Uint8*>(m_obraz->getOutputData(8, unsigned(klatka)));
        if (!dane)
            return {};
        for (int y = 0; y < h; ++y)
            memcpy(image.scanLine(y), dane + qsizetype(y) * w, size_t(w));
        return image;
    }
    QImage image(w, h, QImage::Format_RGB888);
    const auto* dane = static_cast<const Uint8*>(m_obraz->getOutputData(8, unsigned(klatka), 0));
    if (!dane)
        return {};
    for (int y = 0; y < h; ++y)
        memcpy(image.scanLine(y), dane + qsizetype(y) * w * 3, size_t(w) * 3);
    return image;
}

QString DcmtkObraz::Atrybuty() const {
    if (!m_plik)
        return {};
    std::ostringstream out;
    m_plik->print(out);
    return QString::fromStdString(out.str());
}
