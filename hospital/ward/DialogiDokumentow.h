#pragma once

class QImage;
class QLabel;
class QScrollArea;
class TdmDokumenty;

// What the documents' dialogs (the scan of pages, the picture of a stored document) are opened on,
// by the window whose documents module they work with: that module's files and current document.
struct TKontekstDokumentow {
    static constexpr const char* Opis = "moduł dokumentów";
    TdmDokumenty* Dokumenty = nullptr;
};

// Shows the picture in the label of the scroll area, fitted to the area or at its own size.
void PokazObrazDokumentu(QScrollArea& APrzewijanie, QLabel& AObraz, const QImage& AObrazDokumentu,
                         bool ADopasuj);
