#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>

class KvnDicomPlik;

// One DICOM object read from a file, as the viewers show it: its SOP class, an encapsulated
// document it may carry instead of pixels, and its frames rendered into pictures at a window
// width and level. Zoom, flip and rotation are the viewer's own (Qt transforms of the picture).
// DCMTK reads it in the DICOM part, opened at the first file read.
class KvnDicomObraz {
public:
    static constexpr const char* kEncapsulatedPdf = "1.2.840.10008.5.1.4.1.1.104.1";

    KvnDicomObraz();
    ~KvnDicomObraz();
    KvnDicomObraz(const KvnDicomObraz&) = delete;
    KvnDicomObraz& operator=(const KvnDicomObraz&) = delete;

    // False when the file is no DICOM object (or the DICOM part cannot be opened); the reason in
    // Blad().
    bool Wczytaj(const QString& plik);
    void Zamknij();
    bool Wczytany() const { return m_wczytany; }
    const QString& Blad() const { return m_blad; }

    QString SopClassUID() const;
    bool EncapsulatedPdf() const;
    // The encapsulated document's bytes; empty when there is none.
    QByteArray Dokument() const;

    // The picture part: 0 frames when the object has no pixels the toolkit can render.
    int Klatki() const;
    bool Monochromatyczny() const;
    // The window stored with the object, else the one of its pixel range.
    double SzerokoscOkna() const;
    double PoziomOkna() const;
    // A frame (0-based) at the window; a null image when it cannot be rendered.
    QImage Renderuj(int klatka, double szerokosc, double poziom) const;

    // The attributes as text, one a line.
    QString Atrybuty() const;

private:
    std::unique_ptr<KvnDicomPlik> m_plik;
    bool m_wczytany = false;
    QString m_blad;
};
