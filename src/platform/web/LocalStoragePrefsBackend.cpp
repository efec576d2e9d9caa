/*
 * Keeps preferences in the browser's localStorage, one item per key under a common prefix, each
 * value being text whose first letter tells its type. Open has to come first: rb_ls_open puts on
 * Module.rbLocalStore the helpers that reading, writing and listing use, and rb_ls_claim then
 * keeps a second tab out. Set writes straight through and checks the tab's claim each time, while
 * Get and List read without that check.
 */
#include "platform/web/LocalStoragePrefsBackend.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/core/Log.hpp"

namespace rb {
namespace {

// The JavaScript side. Strings cross as bytes: byte b is the character with code b, so keys and
// values of any bytes (NUL included) are kept exactly. Buffers handed to C++ are malloc'ed and
// freed by the caller.
// clang-format off
EM_JS(int, rb_ls_open, (), {
    const fromBytes = (ptr, len) => {
        let s = "";
        for (let i = 0; i < len; i += 8192)
            s += String.fromCharCode.apply(null, HEAPU8.subarray(ptr + i, ptr + Math.min(len, i + 8192)));
        return s;
    };
    const toBytes = (s) => {
        let wide = false;
        for (let i = 0; i < s.length && !wide; ++i) wide = s.charCodeAt(i) > 255;
        if (wide) return new TextEncoder().encode(s);
        const out = new Uint8Array(s.length);
        for (let i = 0; i < s.length; ++i) out[i] = s.charCodeAt(i);
        return out;
    };
    const give = (bytes, lenPtr) => {
        const ptr = _malloc(Math.max(bytes.length, 1));
        HEAPU8.set(bytes, ptr);
        HEAP32[lenPtr >> 2] = bytes.length;
        return ptr;
    };
    const reason = (e) => {
        const bytes = new TextEncoder().encode(String(e && e.name ? e.name + ": " + e.message : e));
        const ptr = _malloc(bytes.length + 1);
        HEAPU8.set(bytes, ptr);
        HEAPU8[ptr + bytes.length] = 0;
        return ptr;
    };
    const prefix = "ragbots.";
    Module.rbLocalStore = { fromBytes, toBytes, give, reason, prefix };
    try {
        // Access to localStorage can throw, and so can a write, so both are tried here once. The
        // probe's name does not start with the prefix "ragbots.", so it cannot turn up as a
        // preference.
        const probe = "ragbots-probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        console.warn("localStorage cannot be used: " + e);
        return 0;
    }
});

// Returns 0 both for a missing key and for a failed read. An empty text still gives a pointer,
// since give allocates at least one byte, and has length 0.
EM_JS(char*, rb_ls_get, (const char* key, int keyLen, int* outLen), {
    const ls = Module.rbLocalStore;
    try {
        const text = window.localStorage.getItem(ls.prefix + ls.fromBytes(key, keyLen));
        return text === null ? 0 : ls.give(ls.toBytes(text), outLen);
    } catch (e) {
        return 0;
    }
});

// Returns 0 on success, otherwise a NUL-terminated message that the caller frees. setItem throws,
// for example, when the storage quota is used up.
EM_JS(char*, rb_ls_set, (const char* key, int keyLen, const char* value, int valueLen), {
    const ls = Module.rbLocalStore;
    try {
        window.localStorage.setItem(ls.prefix + ls.fromBytes(key, keyLen), ls.fromBytes(value, valueLen));
        return 0;
    } catch (e) {
        return ls.reason(e);
    }
});

// One game per store across the page's tabs: a tab claims the store with an item holding its
// id and the time, renewed every second while the page lives and dropped when it goes away. A
// claim of another tab renewed less than 4 s ago means the game is open there. A tab whose
// claim another tab took (it slept while hidden) no longer writes (rb_ls_ours).
EM_JS(int, rb_ls_claim, (), {
    const key = "ragbots-tab";
    const me = Module.rbTab || (Module.rbTab = Date.now().toString(36) + Math.random().toString(36).slice(2));
    try {
        const storage = window.localStorage;
        const held = storage.getItem(key);
        if (held) {
            const parts = held.split(" ");
            // A claim stamped 10000 by another tab refuses this one at 13999 and can be taken over
            // at 14000. A time that is not a number compares false, so a damaged claim is taken
            // over too.
            if (parts[0] !== me && Date.now() - Number(parts[1]) < 4000) return 0;
        }
        storage.setItem(key, me + " " + Date.now());
        // The timer and the listener are set up once per page, however often the store is opened.
        // The timer renews a claim that is missing or its own, and leaves another tab's alone.
        if (!Module.rbTabTimer) {
            const mine = () => { const cur = storage.getItem(key); return cur !== null && cur.split(" ")[0] === me; };
            Module.rbTabTimer = setInterval(() => {
                try { if (storage.getItem(key) === null || mine()) storage.setItem(key, me + " " + Date.now()); } catch (e) {}
            }, 1000);
            // Dropping the claim lets the next tab open at once, without waiting for it to grow 4
            // seconds old.
            window.addEventListener("pagehide", () => { try { if (mine()) storage.removeItem(key); } catch (e) {} });
        }
        return 1;
    } catch (e) {
        // An error here does not keep the game from opening; a store that cannot be written
        // reports it in rb_ls_set.
        return 1;
    }
});

EM_JS(int, rb_ls_ours, (), {
    try {
        const cur = window.localStorage.getItem("ragbots-tab");
        // A missing claim counts as this tab's, so writing goes on if the item was deleted; the
        // timer puts it back.
        return cur === null || cur.split(" ")[0] === Module.rbTab ? 1 : 0;
    } catch (e) {
        return 1;
    }
});

// Every item under the prefix as records: key length (4 bytes), key, text length, text.
EM_JS(char*, rb_ls_list, (int* outLen, char** error), {
    const ls = Module.rbLocalStore;
    try {
        const parts = [];
        let total = 0;
        const storage = window.localStorage;
        for (let i = 0; i < storage.length; ++i) {
            const name = storage.key(i);
            if (name === null || !name.startsWith(ls.prefix)) continue;
            const key = ls.toBytes(name.substring(ls.prefix.length));
            // getItem gives null if another tab removed the item since its name was read; it is
            // then listed with an empty text.
            const text = ls.toBytes(storage.getItem(name) || "");
            parts.push(key, text);
            // Two 4-byte lengths plus the bytes: key "a" with text "i5" takes 8 + 1 + 2 = 11
            // bytes.
            total += 8 + key.length + text.length;
        }
        const out = new Uint8Array(total);
        const view = new DataView(out.buffer);
        let at = 0;
        for (const part of parts) {
            // A DataView can write at offsets that are not multiples of 4, which the varying
            // lengths bring about; true selects little-endian.
            view.setUint32(at, part.length, true);
            out.set(part, at + 4);
            at += 4 + part.length;
        }
        // An empty store also returns a pointer, with length 0, so 0 is left to mean failure.
        return ls.give(out, outLen);
    } catch (e) {
        HEAP32[error >> 2] = ls.reason(e);
        return 0;
    }
});
// clang-format on

std::uint32_t ReadLength(const char* at) {
    std::uint32_t n = 0;
    // Copied, not read through a cast pointer, because a record may start at any address.
    std::memcpy(&n, at, sizeof n);  // wasm is little-endian, as the records are written
    return n;
}

PrefsStatus Closed() {
    return PrefsStatus::Failure("localStorage store is closed");
}

}  // namespace

std::unique_ptr<LocalStoragePrefsBackend> LocalStoragePrefsBackend::Open(std::string* refusal) {
    if (!rb_ls_open()) {
        Log::Error(
            "Prefs store: this page may not use the browser's localStorage; progress of this "
            "session will not be saved");
        return nullptr;
    }
    if (!rb_ls_claim()) {
        const std::string text = "the game is open in another tab";
        // A caller that passes refusal gets the text and nothing is logged. When localStorage
        // itself cannot be used, refusal is left untouched, so a null result without text means
        // that case.
        if (refusal)
            *refusal = text;
        else
            Log::Error("Prefs store: " + text + "; progress of this session will not be saved");
        return nullptr;
    }
    return std::unique_ptr<LocalStoragePrefsBackend>(new LocalStoragePrefsBackend());
}

PrefValue LocalStoragePrefsBackend::Decode(std::string_view text) {
    if (text.size() >= 2 && text[0] == 'i') {
        std::int32_t value = 0;
        const char* begin = text.data() + 1;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(begin, end, value);
        // The whole rest must be a number that fits 32 bits: "i42" is the integer 42, while "i4x"
        // and "i3000000000" fall through and come back whole as strings.
        if (ec == std::errc() && ptr == end) return PrefValue::Int(value);
    }
    if (!text.empty() && text[0] == 's') return PrefValue::String(text.substr(1));
    // Text without a known marker is kept as a string, nothing cut off.
    return PrefValue::String(text);
}

// The marker keeps the string "42", stored as "s42", apart from the integer 42, stored as "i42".
std::string LocalStoragePrefsBackend::Encode(const PrefValue& value) {
    return value.IsInt() ? "i" + std::to_string(value.AsInt()) : "s" + value.AsString();
}

bool LocalStoragePrefsBackend::Has(std::string_view key) {
    // Reads and decodes the value as well, so it costs as much as Get, and a failed read counts as
    // absent.
    return Get(key).has_value();
}

std::optional<PrefValue> LocalStoragePrefsBackend::Get(std::string_view key) {
    if (closed_) return std::nullopt;
    int len = 0;
    char* text = rb_ls_get(key.data(), static_cast<int>(key.size()), &len);
    if (!text) return std::nullopt;
    // The buffer has no terminating NUL and may hold NULs within, so its end is known only from
    // len.
    PrefValue value = Decode(std::string_view(text, static_cast<std::size_t>(len)));
    std::free(text);
    return value;
}

PrefsStatus LocalStoragePrefsBackend::SetInt(std::string_view key, std::int32_t value) {
    return Set(key, PrefValue::Int(value));
}

PrefsStatus LocalStoragePrefsBackend::SetString(std::string_view key, std::string_view value) {
    return Set(key, PrefValue::String(value));
}

PrefsStatus LocalStoragePrefsBackend::Set(std::string_view key, const PrefValue& value) {
    if (closed_) return Closed();
    // Claiming at opening is not enough, as another tab may have taken over a lapsed claim since
    // then.
    if (!rb_ls_ours()) return PrefsStatus::Failure("the game is open in another tab");
    const std::string text = Encode(value);
    char* error = rb_ls_set(key.data(), static_cast<int>(key.size()), text.data(),
                            static_cast<int>(text.size()));
    if (!error) return PrefsStatus::Success();
    // The message is copied into the status before its buffer is freed.
    PrefsStatus status = PrefsStatus::Failure("localStorage: " + std::string(error));
    std::free(error);
    return status;
}

PrefsStatus LocalStoragePrefsBackend::List(std::vector<PrefEntry>& entries) {
    entries.clear();
    // A closed store lists as empty and succeeds, whereas Set on it fails.
    if (closed_) return PrefsStatus::Success();
    int len = 0;
    char* error = nullptr;
    char* records = rb_ls_list(&len, &error);
    if (!records) {
        PrefsStatus status =
            PrefsStatus::Failure("localStorage: " + std::string(error ? error : "cannot list"));
        std::free(error);
        return status;
    }
    const char* at = records;
    const char* end = records + len;
    std::string_view parts[2];
    int part = 0;
    // Reads length and bytes in turn, part telling key (0) from text (1). For the record of "a"
    // and "i5", at moves by 4 + 1 and then 4 + 2 bytes and reaches end.
    while (end - at >= 4) {
        const std::uint32_t n = ReadLength(at);
        at += 4;
        // Compared with the bytes left before at is moved, so a length that is too large cannot
        // carry it past end.
        if (n > static_cast<std::uint32_t>(end - at)) break;
        parts[part] = std::string_view(at, n);
        at += n;
        if (++part == 2) {
            // The views point into records, so each pair is taken over before that buffer is
            // freed.
            entries.push_back({std::string(parts[0]), Decode(parts[1])});
            part = 0;
        }
    }
    std::free(records);
    // The browser chooses the order in which localStorage numbers its items, so sorting by key
    // makes the result repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return PrefsStatus::Success();
}

void LocalStoragePrefsBackend::Close() {
    // There is nothing to flush, as each Set has already written its item. The tab's claim stays
    // and is renewed until the page goes away.
    closed_ = true;
}

}  // namespace rb
