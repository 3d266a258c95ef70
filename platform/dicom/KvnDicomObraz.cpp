#include "platform/dicom/KvnDicomObraz.h"

#include "platform/core/KvnError.h"
#include "platform/dicom/KvnDicomCzesc.h"

KvnDicomObraz::KvnDicomObraz() = default;

KvnDicomObraz::~KvnDicomObraz() = default;

void KvnDicomObraz::Zamknij() {
    if (m_plik)
        m_plik->Zamknij();
    m_wczytany = false;
}

bool KvnDicomObraz::Wczytaj(const QString& plik) {
    Zamknij();
    m_blad.clear();
    if (!m_plik) {
        try {
            m_plik.reset(KvnDicomCzesc().NowyPlik());
        } catch (const EKvnError& e) {
            m_blad = e.Message();
            return false;
        }
    }
    m_wczytany = m_plik->Wczytaj(plik, m_blad);
    return m_wczytany;
}

QString KvnDicomObraz::SopClassUID() const {
    return m_wczytany ? m_plik->SopClassUID() : QString();
}

bool KvnDicomObraz::EncapsulatedPdf() const {
    return SopClassUID() == QLatin1String(kEncapsulatedPdf);
}

QByteArray KvnDicomObraz::Dokument() const {
    return m_wczytany ? m_plik->Dokument() : QByteArray();
}

int KvnDicomObraz::Klatki() const {
    return m_wczytany ? m_plik->Klatki() : 0;
}

bool KvnDicomObraz::Monochromatyczny() const {
    return m_wczytany && m_plik->Monochromatyczny();
}

double KvnDicomObraz::SzerokoscOkna() const {
    return m_wczytany ? m_plik->SzerokoscOkna() : 0;
}

double KvnDicomObraz::PoziomOkna() const {
    return m_wczytany ? m_plik->PoziomOkna() : 0;
}

QImage KvnDicomObraz::Renderuj(int klatka, double szerokosc, double poziom) const {
    return m_wczytany ? m_plik->Renderuj(klatka, szerokosc, poziom) : QImage();
}

QString KvnDicomObraz::Atrybuty() const {
    return m_wczytany ? m_plik->Atrybuty() : QString();
}
