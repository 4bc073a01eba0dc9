#pragma once
// The borderless message window of the label reading: a large message, a
// second line, OK (or Yes/No), and the error sound when it shows.

#include "vcl/ExtCtrls.h"
#include "vcl/Form.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <functional>

class QLabel;
class QSettings;

namespace ov {

class TF_ImpressaoEtiquetasMensagem : public vcl::Form {
public:
    explicit TF_ImpressaoEtiquetasMensagem(vcl::Component* owner);

    vcl::Panel* Panel1;
    vcl::Label* Label1;
    vcl::SpeedButton* SpeedButton2;   // "&Sim"
    vcl::SpeedButton* SpeedButton3;   // "&Não"
    vcl::SpeedButton* SpeedButton1;   // "&OK"
    vcl::PopupMenu* PopupMenu1;
    vcl::MenuItem* No2;

    bool montagem_pallet = false;
    int resultado = 0;

    void FormCreate(vcl::Component* Sender);
    void FormShow(vcl::Component* Sender);
    void SpeedButton2Click(vcl::Component* Sender);
    void SpeedButton3Click(vcl::Component* Sender);
    void BitBtn1Click(vcl::Component* Sender);

    // Panel1's caption (the main message) and Label1's text.
    void Textos(const QString& principal, const QString& segunda);
    QString Principal() const;
    QString Segunda() const { return segunda_; }

    // The error sound: the wave file of the setting [Etiquetas]/SomErro of
    // ~/.config/Veltrana/Patches.conf, played by the program of
    // [Etiquetas]/TocadorSom ("aplay" when unset, run without a shell); the
    // system's beep when there is no such file or the program cannot start.
    // Tests put their own in its place.
    static std::function<void()>& SomErro();
    static void SomErroPadrao();
    // The wave file the error sound plays: the setting's, when it names an
    // existing file; empty for the beep.
    static QString ArquivoSomErro(const QSettings& s);

private:
    QLabel* principal_;
    QString segunda_;
};

}  // namespace ov
