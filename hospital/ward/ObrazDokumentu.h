#pragma once

class QImage;
class QLabel;
class QScrollArea;

// Shows the picture in the label of the scroll area, fitted to the area or at its own size.
void PokazObrazDokumentu(QScrollArea& APrzewijanie, QLabel& AObraz, const QImage& AObrazDokumentu,
                         bool ADopasuj);
