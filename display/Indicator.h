#pragma once

class QApplication;
class QWidget;

// The indicator with its window: start, then the event loop.
// semJanela (--serve): the same cycle and runs with no window shown, its
// figures published over HTTP ([Web] Porta, which it asks for).
int runIndicator(QApplication& app, bool semJanela = false);

// Shows the window over the whole screen, with or without a window manager.
void mostrarEmTelaCheia(QWidget& window);
