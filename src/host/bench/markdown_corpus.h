// A generated workspace of Markdown notes in English and Japanese, the same
// bytes on every run (a fixed-seed generator): headings, paragraphs that mix
// the two languages, lists, links, tables and fenced code, in a tree of
// folders three levels deep. A few marker words are sprinkled in at known
// rates so that searches have something to find.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace velora::bench {

struct CorpusShape {
  int top_folders = 20;
  int sub_folders = 10;
  int files_per_folder = 100;         // 20 x 10 x 100 = 20 000 files
  std::size_t mean_file_bytes = 10000;  // about 200 MB in all
};

struct CorpusSize {
  std::size_t files = 0;
  std::size_t bytes = 0;
};

// The generator state lives in the object and advances with every draw. A fresh MarkdownCorpus
// therefore writes identical bytes, while a second write on the same object continues the sequence
// and writes different text. Adding or reordering any below or chance call changes everything
// drawn after it.
class MarkdownCorpus {
 public:
  // Writes the tree under `root` (created when missing).
  CorpusSize write(const std::string& root, const CorpusShape& shape = {}) {
    CorpusSize size;
    for (int top = 0; top < shape.top_folders; ++top) {
      for (int sub = 0; sub < shape.sub_folders; ++sub) {
        const std::string folder = root + "/project-" + std::to_string(top) + "/章" + std::to_string(sub);
        std::filesystem::create_directories(folder);
        for (int file = 0; file < shape.files_per_folder; ++file) {
          const std::string text = note(shape.mean_file_bytes);
          // Every third file, starting at 0, gets a Japanese name: 34 of the 100 files per folder
          // with the default shape.
          const std::string name = file % 3 == 0 ? "メモ" + std::to_string(file) + ".md"
                                                 : "note-" + std::to_string(file) + ".md";
          // Binary mode keeps the "\n" line breaks as written, so the bytes counted below match
          // the file size.
          std::ofstream(folder + "/" + name, std::ios::binary) << text;
          ++size.files;
          size.bytes += text.size();
        }
      }
    }
    return size;
  }

 private:
  static constexpr std::array<std::string_view, 64> kEnglish = {
      "the", "editor", "document", "file", "and", "with", "of", "a", "to", "in", "for", "is", "this", "that",
      "workspace", "search", "result", "line", "table", "render", "preview", "syntax", "update", "change",
      "value", "function", "return", "list", "option", "setting", "user", "window", "open", "save", "folder",
      "link", "image", "heading", "paragraph", "block", "quote", "code", "format", "export", "import", "state",
      "store", "view", "theme", "font", "size", "width", "height", "scroll", "cursor", "selection", "undo",
      "history", "plugin", "command", "keyboard", "shortcut", "release", "notes"};
  static constexpr std::array<std::string_view, 40> kJapanese = {
      "文書", "編集", "ファイル", "フォルダ", "検索", "置換", "設定", "表示", "保存", "開く", "見出し", "段落",
      "リスト", "表", "画像", "リンク", "コード", "引用", "テーマ", "文字", "行", "選択", "元に戻す", "履歴",
      "キーボード", "ショートカット", "プレビュー", "ウィンドウ", "ワークスペース", "エディタ", "変更", "更新",
      "書式", "出力", "読み込み", "状態", "拡張", "機能", "利用者", "記録"};
  static constexpr std::array<std::string_view, 12> kParticles = {
      "を", "に", "は", "が", "で", "と", "の", "から", "まで", "へ", "も", "や"};
  static constexpr std::array<std::string_view, 8> kEndings = {
      "します。", "できます。", "されます。", "しました。", "です。", "になります。", "を確認します。", "が必要です。"};

  // The state must not be zero: every shift of zero stays zero, so the sequence would stick at
  // zero.
  std::uint64_t next() {  // xorshift64*
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1DULL;
  }
  // n must be positive, since below(0) divides by zero.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  // per_mille is out of 1000: chance(150) is true about 15% of the time.
  bool chance(std::size_t per_mille) { return below(1000) < per_mille; }

  // The marker words, a few thousand of each in the whole tree: "Velocity"
  // for one English word in 6000, in three spellings; "全文検索エンジン"
  // for one Japanese phrase in 1200.
  void english_sentence(std::string& out) {
    // Each sentence has 6 to 17 words.
    const std::size_t words = 6 + below(12);
    for (std::size_t i = 0; i < words; ++i) {
      if (i != 0) out.push_back(' ');
      std::string_view word = kEnglish[below(kEnglish.size())];
      if (below(6000) == 0) {
        static constexpr std::array<std::string_view, 3> kMarker = {"Velocity", "velocity", "VELOCITY"};
        word = kMarker[below(kMarker.size())];
      }
      if (i == 0) {
        // Upper-cases an ASCII first letter by subtracting 32. A lower-case marker drawn here
        // becomes "Velocity", so case-sensitive counts see that spelling more than one time in
        // three.
        out.push_back(static_cast<char>(word[0] >= 'a' && word[0] <= 'z' ? word[0] - 32 : word[0]));
        out.append(word.substr(1));
      } else {
        out.append(word);
      }
    }
    out.append(". ");
  }

  void japanese_sentence(std::string& out) {
    // Each sentence has 2 to 5 phrases, each a word (or the marker) followed by a particle; a
    // comma goes only between phrases, never after the last one.
    const std::size_t phrases = 2 + below(4);
    for (std::size_t i = 0; i < phrases; ++i) {
      if (below(1200) == 0) {
        out.append("全文検索エンジン");
      } else {
        out.append(kJapanese[below(kJapanese.size())]);
      }
      if (chance(150)) out.append(kEnglish[below(kEnglish.size())]);  // an English word inside
      out.append(kParticles[below(kParticles.size())]);
      if (i + 1 < phrases && chance(300)) out.append("、");
    }
    out.append(kEndings[below(kEndings.size())]);
  }

  void paragraph(std::string& out) {
    // Each paragraph has 1 to 5 sentences, each English or Japanese with even odds.
    const std::size_t sentences = 1 + below(5);
    for (std::size_t i = 0; i < sentences; ++i) {
      if (chance(500)) {
        japanese_sentence(out);
      } else {
        english_sentence(out);
      }
    }
    out.append("\n\n");
  }

  void block(std::string& out) {
    // Out of 20: 0-1 heading, 2-3 list, 4 code fence, 5 table, 6 link and 7-19 paragraph, so about
    // 65% of blocks are paragraphs.
    const std::size_t kind = below(20);
    if (kind < 2) {
      out.append("## ").append(kJapanese[below(kJapanese.size())]).append(" ").append(kEnglish[below(kEnglish.size())]);
      out.append("\n\n");
    } else if (kind < 4) {
      for (std::size_t i = 0, n = 2 + below(5); i < n; ++i) {
        // One list item in five is an unchecked task box.
        out.append(chance(200) ? "- [ ] " : "- ");
        if (chance(500)) {
          japanese_sentence(out);
        } else {
          english_sentence(out);
        }
        out.push_back('\n');
      }
      out.push_back('\n');
    } else if (kind == 4) {
      out.append("```ts\nconst ").append(kEnglish[below(kEnglish.size())]).append(" = ");
      out.append(std::to_string(below(10000))).append(";\nfunction update(value: number) {\n  return value * 2;\n}\n```\n\n");
    } else if (kind == 5) {
      // The header row and the separator row make this a Markdown table; the body adds 2 to 5
      // rows.
      out.append("| ").append(kJapanese[below(kJapanese.size())]).append(" | value |\n|---|---|\n");
      for (std::size_t i = 0, n = 2 + below(4); i < n; ++i) {
        out.append("| ").append(kEnglish[below(kEnglish.size())]).append(" | ").append(std::to_string(below(1000)));
        out.append(" |\n");
      }
      out.push_back('\n');
    } else if (kind == 6) {
      out.append("See [").append(kJapanese[below(kJapanese.size())]).append("](https://example.org/");
      out.append(kEnglish[below(kEnglish.size())]).append(") for details.\n\n");
    } else {
      paragraph(out);
    }
  }

  std::string note(std::size_t mean_bytes) {
    // With the default 10000, this is 2000 + below(16000): 2000 to 17 999 bytes, about 10 000 on
    // average. mean_bytes must be at least 1 so that the range passed to below is not zero.
    const std::size_t target = mean_bytes / 5 + below(mean_bytes * 8 / 5);  // 0.2x to 1.8x the mean
    std::string out = "# ";
    out.append(kJapanese[below(kJapanese.size())]).append("と").append(kEnglish[below(kEnglish.size())]).append("\n\n");
    while (out.size() < target) block(out);
    return out;
  }

  // The fixed non-zero seed is what makes every run write the same tree.
  std::uint64_t state_ = 0x9E3779B97F4A7C15ULL;
};

}  // namespace velora::bench
