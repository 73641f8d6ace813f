// Every store back to its start-up value, for test isolation.
import { setHostTransport } from "../../shared/host";
import { NoticeStore } from "../../shared/notice_store";
import { LayoutStore } from "../../workbench/layout_store";
import { CompletionStore } from "../actions/completion_store";
import { resetRecoveryWriter } from "../actions/recovery_writer";
import { resetSessionWriter } from "../actions/session_writer";
import { EMPTY_DOCUMENT } from "../tabs/document_snapshot";
import { DocumentStore } from "../tabs/document_store";
import { EditorStateCache } from "../tabs/editor_state_cache";
import { resetLiveBody } from "../tabs/live_working_body";
import { TabStore } from "../tabs/tab_store";

export function resetStores(): void {
  DocumentStore.setState({ ...EMPTY_DOCUMENT, loadSeq: 0 });
  TabStore.getState().reset();
  EditorStateCache.clear();
  resetLiveBody();
  CompletionStore.getState().clear();
  LayoutStore.setState({
    workspace: null,
    theme: "light",
    leftSidebarOpen: true,
    rightSidebarOpen: true,
    leftPanel: "explorer",
  });
  NoticeStore.getState().clear();
  resetRecoveryWriter();
  resetSessionWriter();
  setHostTransport(null);
}
