#pragma once
// Sharing: hands a text the player chose to send (a daily voyage's result) to the platform.
//
// This class is also the headless backend: it sends nothing and keeps the last text, so that tests can
// read it. The desktop window puts the text on the clipboard; the web page opens the phone's share sheet
// where the browser has one, and otherwise copies the text. All calls are on the main thread, from a
// button's press, which is what a browser needs to let a page share or copy.

#include <string>
#include <string_view>

namespace sw {

class Share {
public:
    enum class Way {
        Copied,  // on the clipboard, for the player to paste
        Offered, // handed to the system's share sheet
        Failed,  // nowhere to put it
    };

    virtual ~Share() = default;

    // Sends `text`; `seedCode` names the sea it is about, for a backend that can add a link that opens
    // that sea (the web page's address with ?seed=).
    Way share(std::string_view text, std::string_view seedCode = {}) {
        last_ = text;
        return send(last_, seedCode);
    }
    // The last text shared, whatever became of it.
    const std::string& last() const { return last_; }

protected:
    virtual Way send(const std::string& text, std::string_view seedCode) {
        (void)text;
        (void)seedCode;
        return Way::Copied;
    }

private:
    std::string last_;
};

} // namespace sw
