// The notices, stacked at the bottom right above the status bar. They take
// no focus and block nothing; information is announced politely, an error
// at once. Each can be closed; one may carry a button of its own.
import { X } from "lucide-react";
import { NoticeStore, type Notice } from "../../shared/notice_store";
import { useStoreValue } from "../../shared/observable_store";

function NoticeItem({ notice }: { notice: Notice }) {
  const dismiss = () => NoticeStore.getState().dismiss(notice.id);
  const act = () => {
    dismiss();
    notice.action?.run();
  };
  return (
    <div className={`notice ${notice.kind}`} role={notice.kind === "error" ? "alert" : "status"}>
      <span className="notice-text">{notice.text}</span>
      {notice.action && (
        <button type="button" className="notice-action" onClick={act}>
          {notice.action.label}
        </button>
      )}
      <button type="button" className="notice-close" title="閉じる" aria-label="通知を閉じる" onClick={dismiss}>
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}

export function NoticeStack() {
  const notices = useStoreValue(NoticeStore, (s) => s.notices);
  if (notices.length === 0) return null;
  return (
    <div className="notice-stack">
      {notices.map((n) => (
        <NoticeItem key={n.id} notice={n} />
      ))}
    </div>
  );
}
