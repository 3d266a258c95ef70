#pragma once

class QImage;
class QLabel;
class QObject;
class QScrollArea;
class TKvnArgs;
class TdmDokumenty;

// What the documents' dialogs (the scan of pages, the picture of a stored document) are opened on:
// the documents module whose files and current document they work with.
struct TKontekstDokumentow {
    static constexpr const char* Opis = "moduł dokumentów";
    TdmDokumenty* Dokumenty = nullptr;
    // The parameter object is the documents module.
    static TKontekstDokumentow ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// Shows the picture in the label of the scroll area, fitted to the area or at its own size.
void PokazObrazDokumentu(QScrollArea& APrzewijanie, QLabel& AObraz, const QImage& AObrazDokumentu,
                         bool ADopasuj);
