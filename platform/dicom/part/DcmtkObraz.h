#pragma once

#include "platform/dicom/KvnDicomCzesc.h"

#include <memory>

class DcmFileFormat;
class DicomImage;

// A DICOM file read by DCMTK, for KvnDicomObraz.
class DcmtkObraz : public KvnDicomPlik {
public:
    DcmtkObraz();
    ~DcmtkObraz() override;

    bool Wczytaj(const QString& plik, QString& blad) override;
    void Zamknij() override;
    QString SopClassUID() const override;
    QByteArray Dokument() const override;
    int Klatki() const override;
    bool Monochromatyczny() const override;
    double SzerokoscOkna() const override { return m_szerokosc; }
    double PoziomOkna() const override { return m_poziom; }
    QImage Renderuj(int klatka, double szerokosc, double poziom) const override;
    QString Atrybuty() const override;

private:
    std::unique_ptr<DcmFileFormat> m_plik;
    std::unique_ptr<DicomImage> m_obraz;
    double m_szerokosc = 0;
    double m_poziom = 0;
};
